/*
 * Fills the outbox of the local SQLite store with the rows it already holds. accendiCoda turns the
 * queue on by writing the single row of invio and, the first time only, has accodaStoria queue the
 * history in the same transaction, so that both are kept or neither is.
 */
#include "CodaInvio.h"

#include <QSqlError>
#include <QSqlQuery>

namespace numerillo {

bool accodaStoria(QSqlQuery &q, bool fini) {
    struct Passo {
        bool fine; // the ends of the sessions, only when asked for
        const char *sql;
    };
    // The order of the steps matters, as a child must be queued before its sessions and a session
    // before its drops. rowid settles rows with equal times.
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
        // Leaves the error in q and undoes nothing: the caller reads it and rolls back.
        if (!q.exec(QLatin1String(p.sql)))
            return false;
    }
    return true;
}

EsitoInvio<void> accendiCoda(const QSqlDatabase &db, qint64 adessoMs) {
    QSqlQuery q(db);
    // The error is taken from q before this runs, since finish and the rollback come after.
    const auto fallito = [&](const ErroreInvio &perche) -> EsitoInvio<void> {
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return Fallito{perche};
    };
    // The write lock first, as the recorder takes it: no row slips in between.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Fallito{ErroreInvio::archivio(q.lastError())};
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master "
                               "WHERE type = 'table' AND name = 'invio'")) ||
        !q.next())
        return fallito(ErroreInvio::archivio(q.lastError()));
    if (q.value(0).toInt() == 0)
        return fallito({ErroreInvio::Tipo::ArchivioSenzaCoda, {}, {}, 0});
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO invio (id, da_ms) VALUES (1, ?)"));
    q.addBindValue(adessoMs);
    if (!q.exec())
        return fallito(ErroreInvio::archivio(q.lastError()));
    // One row affected means the queue was off until now; on a later run the insert is ignored,
    // giving 0, and the history is not queued again.
    if (q.numRowsAffected() == 1 && !accodaStoria(q, false))
        return fallito(ErroreInvio::archivio(q.lastError()));
    q.finish();
    if (!q.exec(QStringLiteral("COMMIT")))
        return fallito(ErroreInvio::archivio(q.lastError()));
    return {};
}

} // namespace numerillo
