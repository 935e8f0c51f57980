#include "CodaInvio.h"

#include <QSqlError>
#include <QSqlQuery>

namespace numerillo {

bool accendiCoda(const QSqlDatabase &db, qint64 adessoMs, QString *errore) {
    QSqlQuery q(db);
    const auto fallito = [&](const QString &perche) {
        if (errore)
            *errore = perche;
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    // The write lock first, as the recorder takes it: no row slips in between.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (errore)
            *errore = q.lastError().text();
        return false;
    }
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master "
                               "WHERE type = 'table' AND name = 'invio'")) ||
        !q.next())
        return fallito(q.lastError().text());
    if (q.value(0).toInt() == 0)
        return fallito(QStringLiteral("L'archivio non è ancora alla versione 2."));
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO invio (id, da_ms) VALUES (1, ?)"));
    q.addBindValue(adessoMs);
    if (!q.exec())
        return fallito(q.lastError().text());
    if (q.numRowsAffected() == 1) {
        for (const char *sql :
             {"INSERT OR IGNORE INTO da_inviare (tabella, id) "
              "SELECT 'bambini', id FROM bambini ORDER BY creato_ms, rowid",
              "INSERT OR IGNORE INTO da_inviare (tabella, id) "
              "SELECT 'sessioni', id FROM sessioni ORDER BY inizio_ms, rowid",
              "INSERT OR IGNORE INTO da_inviare (tabella, id) "
              "SELECT 'gocce', id FROM gocce ORDER BY quando_ms, rowid",
              "INSERT OR IGNORE INTO da_inviare (tabella, id) "
              "SELECT 'tabelle_finite', id FROM tabelle_finite ORDER BY quando_ms, rowid"}) {
            if (!q.exec(QLatin1String(sql)))
                return fallito(q.lastError().text());
        }
    }
    q.finish();
    if (!q.exec(QStringLiteral("COMMIT")))
        return fallito(q.lastError().text());
    return true;
}

} // namespace numerillo
