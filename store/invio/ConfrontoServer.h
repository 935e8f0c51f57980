// A server restored from last night's backup, replaced by a new one or set up again has
// lost rows this PC sent and forgot. At each start the sender compares how many of its rows
// the server holds (numerillo.righe_inviate(), the calling login's own count) with how
// many it sent, and when the server has fewer it queues the whole history again: the
// server skips by id what it has, so nothing is doubled.
#pragma once

#include "ErroreInvio.h"

#include <QSqlDatabase>
#include <QString>

namespace numerillo {

enum class EsitoConfronto {
    Pari,           // the server has what was sent, or a history sent again has arrived
    Rimandate,      // the whole history is queued again
    InCorso,        // a history sent again is still on its way
    SenzaConteggio, // a server from before the count (version 2): nothing to compare
};

// `locale`: the store, at version 3; `server`: an open connection as the PC's login.
// An error when either could not be read or written.
EsitoInvio<EsitoConfronto> confrontaConServer(const QSqlDatabase &locale,
                                              const QSqlDatabase &server);

} // namespace numerillo
