// What a screen reader reads for the main window's tiles, slots and counters: a function
// of the game's state, so that every input that changes the state changes what is read.
#pragma once

#include "GiocoTabelle.h"

#include <QString>
#include <array>

namespace numerillo {

struct NomiTabelle {
    std::array<QString, NumRighe> caselle;   // "7 X 3 =", then the value laid there
    std::array<QString, NumTessere> tessere; // "21"; "21, sopra 7 X 4 =" while carried
    std::array<QString, NumTessere> aiuti;   // what a key does with the tile now
    QString NrTab, Tentativi, Errori, Esatto, Punti;
};

NomiTabelle nomiAccessibili(const GiocoTabelle &g);

// The row of slot k as written: "7 X 3 =".
QString rigaCasella(const GiocoTabelle &g, int k);

} // namespace numerillo
