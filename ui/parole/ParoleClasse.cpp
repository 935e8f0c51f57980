/*
 * Gives a teacher one Italian sentence for each way a change to the classes can fail, and an empty
 * text when nothing failed, so a caller can test the text itself.
 */
#include "ParoleClasse.h"

namespace numerillo {

QString testoPer(const EsitoClasse &e) {
    using Caso = EsitoClasse::Caso;
    switch (e.caso) {
    case Caso::Nessuno:
        return {};
    case Caso::NomeVuoto:
        return QStringLiteral("Scrivi un nome.");
    case Caso::NomeLungo:
        // The limit comes from the constant NomeMassimoServer, not from the outcome, so the
        // sentence follows that constant when it changes.
        return QStringLiteral("Il nome è troppo lungo: al massimo %1 lettere.")
            .arg(NomeMassimoServer);
    case Caso::ClasseDoppia:
        return QStringLiteral("Hai già una classe «%1».").arg(e.nome);
    case Caso::BambinoDoppio:
        return QStringLiteral("C'è già un bambino di nome «%1» in questa classe.").arg(e.nome);
    case Caso::NonTua:
        return QStringLiteral("Il server non lo permette: la classe non è tua, o non c'è più.");
    case Caso::NonRisponde:
        return QStringLiteral("Il server della scuola non risponde: riprova tra poco, o chiedi "
                              "al tecnico.");
    case Caso::SenzaRipasso:
        return QStringLiteral("Il server della scuola non conosce ancora il ripasso: chiedi al "
                              "tecnico di aggiornarlo.");
    case Caso::NonCollegato:
        return QStringLiteral("Non riesco a collegarmi al server della scuola.");
    }
    // A value that matches no case gives an empty text, which reads the same as Nessuno.
    return {};
}

} // namespace numerillo
