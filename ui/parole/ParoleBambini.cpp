/*
 * Turns the outcome of a change to the children into Italian sentences. testoPer picks one by the
 * error's kind and fills in the fields that kind carries, while avvisoPer is for a change that
 * went through but left the start-up list unwritten. The two wordings with a function of their own
 * are reused by the switch, so the same event reads alike wherever it is met.
 */
#include "ParoleBambini.h"

namespace numerillo {

QString testoPer(const ErroreBambini &e) {
    using Tipo = ErroreBambini::Tipo;
    switch (e.tipo) {
    case Tipo::Nessuno:
        return {};
    case Tipo::NomeVuoto:
        return QStringLiteral("Scrivi un nome.");
    case Tipo::NomeLungo:
        return QStringLiteral("Il nome è troppo lungo: al massimo %1 lettere.").arg(e.massimo);
    case Tipo::NomeDoppio:
        return QStringLiteral("C'è già un bambino di nome «%1».").arg(e.nome);
    case Tipo::LetturaNomi:
        return QStringLiteral("Non riesco a leggere l'archivio: %1").arg(e.testo);
    case Tipo::ArchivioSpostato:
        return testoArchivioSpostato();
    case Tipo::NonIniziata:
        // The driver's words come first; with an empty text and code 8 the line ends in "errore
        // SQLite 8" instead of stopping at the colon.
        return QStringLiteral("Non riesco a modificare l'archivio: %1")
            .arg(!e.testo.isEmpty() ? e.testo
                                    : QStringLiteral("errore SQLite %1").arg(e.codiceSqlite));
    case Tipo::Aggiunta:
        if (e.testo.isEmpty())
            return QStringLiteral("Non riesco ad aggiungere %1.").arg(e.nome);
        // Both values go in with one arg() call: chained calls would also replace a "%2" typed
        // inside the name.
        return QStringLiteral("Non riesco ad aggiungere %1: %2").arg(e.nome, e.testo);
    case Tipo::Rinomina:
        return QStringLiteral("Non riesco a cambiare il nome: %1").arg(e.testo);
    case Tipo::Rimozione:
        return QStringLiteral("Non riesco a togliere il bambino; l'archivio è rimasto com'era. %1")
            .arg(e.testo);
    case Tipo::SenzaNomeRinomina:
        return QStringLiteral("Il bambino «Senza nome» tiene i giochi fatti senza scegliere un "
                              "nome: il suo nome non cambia.");
    case Tipo::SenzaNomeRimozione:
        return QStringLiteral("Il bambino «Senza nome» tiene i giochi fatti senza scegliere un "
                              "nome e non si può togliere.");
    case Tipo::NonCePiu:
        return QStringLiteral("Questo bambino non c'è più nell'archivio.");
    case Tipo::Bloccato:
        // Begins in lower case and has no full stop, so that it can follow a colon in a longer
        // sentence.
        return QStringLiteral("l'archivio è bloccato (errore SQLite %1)").arg(e.codiceSqlite);
    case Tipo::Driver:
        return e.testo;
    case Tipo::ElencoNonScritto:
        return testoElencoNonScritto(e.elenco);
    }
    // Reached when the kind matches no case above. Without a default label, compilers that check
    // switches over enums can point out a kind left without words.
    return {};
}

QString avvisoPer(const EsitoBambini &esito) {
    return esito.elencoNonScritto ? testoElencoNonScritto(esito.elenco) : QString();
}

QString testoArchivioSpostato() {
    return QStringLiteral("L'archivio dei progressi è stato messo da parte da una partita "
                          "mentre questa finestra era aperta: chiudi i Progressi e riaprili.");
}

QString testoElencoNonScritto(const QString &elenco) {
    return QStringLiteral("Fatto, ma non riesco a scrivere %1: il gioco non lo vedrà in «Chi "
                          "gioca?» finché non si riesce a scriverlo.")
        .arg(elenco);
}

} // namespace numerillo
