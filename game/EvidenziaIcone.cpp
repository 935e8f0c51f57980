/*
 * Lights one frame at a time: a change of index puts out every frame, then lights the new one.
 */
#include "EvidenziaIcone.h"

namespace numerillo {

// Frames are drawn at design time; start-up hides them.
EvidenziaIcone::EvidenziaIcone(int quanteIcone, int32_t nessuna)
    : UltimaIcona(nessuna), nessuna_(nessuna),
      cornici_(static_cast<std::size_t>(quanteIcone), true) {}

bool EvidenziaIcone::sopra(int32_t indice) {
    if (indice == UltimaIcona)
        return false;
    UltimaIcona = indice;
    spegniTutte();
    // An index out of range still counts as a change, but leaves every frame dark.
    if (indice >= 0 && indice < quante())
        cornici_[static_cast<std::size_t>(indice)] = true;
    return true;
}

void EvidenziaIcone::spegniTutte() {
    for (auto &&cornice : cornici_)
        cornice = false;
}

} // namespace numerillo
