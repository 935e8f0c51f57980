// The local store's outbox (da_inviare, schema version 2) is off on a PC with no school
// server: nothing is queued. The sender turns it on the first time it runs.
#pragma once

#include "ErroreInvio.h"

#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

namespace numerillo {

// From now on every new row of the store at `db` is queued for the server, and the rows
// kept before are queued once, parents first. One transaction; harmless when already on.
// An error when the store is not at version 2 yet or cannot be written.
EsitoInvio<void> accendiCoda(const QSqlDatabase &db, qint64 adessoMs);

// Queues every row the store keeps, parents first, inside the caller's write transaction;
// with `fini`, the ends of the sessions too. Entries already queued stay as they are.
bool accodaStoria(QSqlQuery &q, bool fini);

} // namespace numerillo
