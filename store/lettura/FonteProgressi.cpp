#include "FonteProgressi.h"

namespace numerillo {

DatiProgressi leggiProgressi(const FonteProgressi &fonte, const std::optional<QString> &bambino,
                             int quantiMancati) {
    DatiProgressi dati;
    const auto fallito = [&] {
        if (fonte.errore().isEmpty())
            return false;
        dati = {};
        dati.errore = fonte.errore();
        return true;
    };
    dati.griglia = fonte.griglia(bambino);
    if (fallito())
        return dati;
    dati.punteggi = fonte.punteggi(bambino);
    if (fallito())
        return dati;
    dati.mancati = fonte.piuMancati(bambino, quantiMancati);
    if (fallito())
        return dati;
    dati.giorni = fonte.tempoPerGiorno(bambino);
    fallito();
    return dati;
}

} // namespace numerillo
