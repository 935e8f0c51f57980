/*
 * Fills the local SQLite queue da_inviare with the ids of rows to be sent. accendiCoda turns the
 * queue on by writing the single row of invio, and only when that row is new does it call
 * accodaStoria to queue what the archive already holds. Both happen in one transaction, so the
 * queue is never on with its history half queued.
 */
#include "CodaInvio.h"

#include <QSqlError>
#include <QSqlQuery>

namespace numerillo {

// Works inside the caller's transaction: on false the steps already done stay until the caller
// rolls back, and q still holds the error. Children go in first, then sessions, then what was
// played, each oldest first with rowid for equal times. Ids already queued are ignored, so a
// repeat adds no duplicates.
bool accodaStoria(QSqlQuery &q, bool fini) {
    struct Passo {
        bool fine; // the ends of the sessions, only when asked for
        const char *sql;
    };
    for (const Passo &p :
         {Passo{false, "INSERT OR IGNORE INTO da_inviare (tabella, id) "
                       "SELECT 'bambini', id FROM bambini ORDER BY creato_ms, rowid"},
          Passo{false, "INSERT OR IGNORE INTO da_inviare (tabella, id) "
                       "SELECT 'sessioni', id FROM sessioni ORDER BY inizio_ms, rowid"},
          Passo{true, "INSERT OR IGNORE INTO da_inviare (tabella, id) "
                      "SELECT 'fine_sessione', id FROM sessioni WHERE fine_ms IS NOT NULL "
                      "ORDER BY inizio_ms, rowid"},
          Passo{false, "INSERT OR IGNORE INTO da_inviare (tabella, id) "
                       "SELECT 'gocce', id FROM gocce ORDER BY quando_ms, rowid"},
          Passo{false,
                "INSERT OR IGNORE INTO da_inviare (tabella, id) "
                "SELECT 'tabelle_finite', id FROM tabelle_finite ORDER BY quando_ms, rowid"}}) {
        if (p.fine && !fini)
            continue;
        if (!q.exec(QLatin1String(p.sql)))
            return false;
    }
    return true;
}

// Calling it again is harmless: the insert is ignored, the first da_ms stays, nothing is queued,
// and the result is still true.
bool accendiCoda(const QSqlDatabase &db, qint64 adessoMs, QString *errore) {
    QSqlQuery q(db);
    // The error text is read as the argument, before the rollback runs.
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
    // Looking for the table first gives an older archive a readable message instead of an SQL
    // error.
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
    // One row affected means the queue was off until now; 0 means it was already on.
    if (q.numRowsAffected() == 1 && !accodaStoria(q, false))
        return fallito(q.lastError().text());
    q.finish();
    // A COMMIT that fails, for instance on a busy database, can leave the transaction open, so
    // this path rolls back too.
    if (!q.exec(QStringLiteral("COMMIT")))
        return fallito(q.lastError().text());
    return true;
}

} // namespace numerillo
