/*
 * Words the errors of the school's server and of the outbox: text that came with the error passes
 * unchanged, and the kinds that have only a path, a code or nothing get a sentence here.
 */
#include "ParoleInvio.h"

namespace numerillo {

QString testoPer(const ErroreServer &errore) {
    return errore.testo;
}

QString testoPer(const ErroreInvio &errore) {
    switch (errore.tipo) {
    case ErroreInvio::Tipo::Server:
    case ErroreInvio::Tipo::Archivio:
        return errore.testo;
    case ErroreInvio::Tipo::ArchivioMancante:
        return QStringLiteral("Manca l'archivio %1.").arg(errore.percorso);
    case ErroreInvio::Tipo::ArchivioNonScritto:
        return QStringLiteral("l'archivio non si può scrivere ora (%1)").arg(errore.codiceSqlite);
    case ErroreInvio::Tipo::ArchivioSenzaCoda:
        return QStringLiteral("L'archivio non è ancora alla versione 2.");
    }
    return errore.testo;
}

} // namespace numerillo
