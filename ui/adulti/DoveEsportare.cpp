/*
 * Asks for the destination folder first and, only when an earlier export is found in it, for leave
 * to replace that; a refusal at either step gives back nothing.
 */
#include "DoveEsportare.h"

#include "ParoleEsporta.h"
#include "ServiziProgressi.h"

namespace numerillo {

std::optional<DoveEsportare> chiediDoveEsportare(DialoghiProgressi &dialoghi, QWidget *genitore) {
    DoveEsportare dove;
    dove.cartella =
        dialoghi.chiediCartella(genitore, QStringLiteral("Cartella dove scrivere i file CSV"));
    if (dove.cartella.isEmpty())
        return std::nullopt;
    if (esportazionePrecedente(dove.cartella)) {
        if (!dialoghi.conferma(genitore, QStringLiteral("Esporta CSV"),
                               domandaSostituisci(dove.cartella), QStringLiteral("Sostituisci")))
            return std::nullopt;
        // Set only once the replacement has been confirmed.
        dove.opzioni.sostituisci = true;
    }
    return dove;
}

} // namespace numerillo
