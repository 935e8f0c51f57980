// What a screen reader reads for the main window's tiles, slots and counters: a function
// of the game's state, so that every input that changes the state changes what is read.
// Names are written to be spoken: "1 per 4" where the screen shows "1 X 4 =".
#pragma once

#include "GiocoTabelle.h"

#include <QString>
#include <array>

namespace numerillo {

struct NomiTabelle {
    std::array<QString, NumRighe> caselle;   // "7 per 3", then "uguale 21" once laid;
                                             // "21, sopra 7 per 3" while carried over it
    std::array<QString, NumTessere> tessere; // "21"; "21, posata su 7 per 3" once laid
    std::array<QString, NumTessere> aiuti;   // what a key does with a free tile
    QString aiutoPortata;                    // what the keys do while a tile is carried
    QString finestra;                        // what the game is and what to do
    QString NrTab, Tentativi, Errori, Esatto, Punti;
};

NomiTabelle nomiAccessibili(const GiocoTabelle &g);

// The short name a screen reader reads for command icon i ("Esci"); the sound icon's
// tells whether sounds are on.
QString nomeIcona(Icona icona, bool suoniAttivi);

// The row of slot k as written: "7 X 3 =".
QString rigaCasella(const GiocoTabelle &g, int k);
// The row of slot k as spoken: "7 per 3".
QString rigaParlata(const GiocoTabelle &g, int k);

} // namespace numerillo
