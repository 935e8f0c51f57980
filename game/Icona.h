// The eight command icons of the main window, in the order they stand (their index in
// the icon array and in the frame array).
#pragma once

#include <cstdint>

namespace numerillo {

enum class Icona : int32_t {
    Azzera,       // clear the counters and the report
    Caso,         // a random table (a review board with Ripasso on)
    Sequenza,     // the next table
    Prospetto,    // open the report
    Informazioni, // the information window
    Spiegazioni,  // open the instructions
    Suoni,        // the hover sounds off and on
    Fine,         // end the program
};

inline constexpr int NumIcone = 8;

constexpr int indice(Icona icona) {
    return static_cast<int>(icona);
}
// The icon of index i, 0..NumIcone - 1.
constexpr Icona icona(int i) {
    return static_cast<Icona>(i);
}

} // namespace numerillo
