// The red frame that marks the icon touched last, shared by the main window and the
// information window. The frame stays lit when the mouse leaves, until another icon is
// touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace numerillo {

class EvidenziaIcone {
public:
    // `nessuna` is the value of UltimaIcona that names no icon.
    EvidenziaIcone(int quanteIcone, int32_t nessuna);

    // The mouse moved over icon `indice`. True when it is another icon than the one
    // touched last: its frame is now the one lit and the hover cue is due.
    bool sopra(int32_t indice);

    // The next movement over any icon, the same one included, counts as a change.
    // The lit frame stays as it is.
    void dimentica() { UltimaIcona = nessuna_; }
    void spegniTutte();

    bool accesa(int indice) const { return cornici_.at(static_cast<std::size_t>(indice)); }
    int quante() const { return static_cast<int>(cornici_.size()); }

    int32_t UltimaIcona;

private:
    int32_t nessuna_;
    std::vector<bool> cornici_;
};

} // namespace numerillo
