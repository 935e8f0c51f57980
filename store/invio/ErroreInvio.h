// What kept the outbox from sending: the server or the local store, with the facts (the
// driver's own words, the store's path, SQLite's code). A technician reads it from a
// terminal; the words are ui/parole's.
#pragma once

#include "ErroreServer.h"

#include <QMetaType>
#include <QSqlError>
#include <QString>

namespace numerillo {

struct ErroreInvio {
    enum class Tipo {
        Server,             // the server did not answer or refused: `testo`
        Archivio,           // the local store could not be read or written: `testo`
        ArchivioMancante,   // no store at `percorso` yet
        ArchivioNonScritto, // the store cannot be written now: SQLite's `codiceSqlite`
        ArchivioSenzaCoda,  // the store is not at version 2 yet: no outbox
    };
    Tipo tipo = Tipo::Server;
    QString testo;    // the driver's own words
    QString percorso; // the local store
    int codiceSqlite = 0;

    static ErroreInvio server(const QSqlError &e) { return {Tipo::Server, e.text(), {}, 0}; }
    static ErroreInvio server(const ErroreServer &e) { return {Tipo::Server, e.testo, {}, 0}; }
    static ErroreInvio archivio(const QSqlError &e) { return {Tipo::Archivio, e.text(), {}, 0}; }
};

template <typename T> using EsitoInvio = Risultato<T, ErroreInvio>;

} // namespace numerillo

Q_DECLARE_METATYPE(numerillo::ErroreInvio)
