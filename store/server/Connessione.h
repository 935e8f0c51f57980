// How a PC reaches its school's server: one libpq connection (a service of pg_service.conf
// or a connection string) named by the technician. Passwords stay with libpq (.pgpass or
// the service file), never in the game's settings.
#pragma once

#include "ErroreServer.h"

#include <QString>

namespace numerillo {

// The setting's key, in /etc/xdg/numerillo/numerillo.conf (the technician's) or
// ~/.config/numerillo/numerillo.conf (a user's own, which wins).
inline constexpr char ChiaveConnessione[] = "server/connessione";

// The connection to use: NUMERILLO_SERVER first, then the user's setting, then the
// system's. Empty when the PC has no server.
QString impostazioneServer();

// The libpq conninfo for a setting: a bare word is a service name, anything with "=" a
// connection string; timeouts, TCP keepalives and the program's name come first, so the
// setting's own values win.
QString conninfoServer(const QString &impostazione);

// Whether an SQLSTATE says the server refused the rows themselves (an integrity
// constraint, a data exception, a missing privilege or row security policy, an exception
// raised by a server function), which sending them again will not change; anything else
// (a connection lost, a server shutting down or out of resources, a serialization
// failure) is a server away or failing, and the rows wait for it.
bool rifiutoDelleRighe(const QString &sqlstate);

// Opens `conninfo` with Qt's PostgreSQL driver as the connection `nome` of the calling
// thread. Blocks until the server answers or the timeout passes: call it on a worker
// thread. On failure the connection is removed.
EsitoServer<void> apriServer(const QString &nome, const QString &conninfo);

// Whether the server of the open connection `nome` knows Ripasso (schema version 4 on):
// an older one keeps no switch and no review board, and is not asked about them. An error
// when the server did not answer.
EsitoServer<bool> serverConRipasso(const QString &nome);

// Whether the server of the open connection `nome` gives its teachers' reads through
// functions of its owner (schema version 6 on): its tables are then no login's to read.
// An error when the server did not answer.
EsitoServer<bool> serverConLetture(const QString &nome);

} // namespace numerillo
