// What went wrong reaching a school's server: the driver's own words and PostgreSQL's
// SQLSTATE, as facts. A technician reads the driver's words as they are (they name the
// host, the certificate, the role); the program never turns them into a sentence here.
#pragma once

#include "../Risultato.h" // beside the local store, which uses it too

#include <QSqlError>
#include <QString>

namespace numerillo {

struct ErroreServer {
    QString testo;    // the driver's text (QSqlError::text())
    QString sqlstate; // PostgreSQL's SQLSTATE, when the server answered one

    static ErroreServer di(const QSqlError &e) { return {e.text(), e.nativeErrorCode()}; }
};

template <typename T> using EsitoServer = Risultato<T, ErroreServer>;

} // namespace numerillo
