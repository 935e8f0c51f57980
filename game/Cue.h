// The events that ask for a sound. The game names them; app/Suoni.h maps each to its
// file and mode.
#pragma once

namespace numerillo {

enum class Cue {
    Movimento, // the mouse moves onto another icon
    Click,     // a command icon or a table button is clicked
    Spalma,    // the overlap switch spreads or stacks the tiles
    Esatto,    // a tile dropped on its own slot
    Errore,    // a tile dropped anywhere else
    Drumroll,  // a table is finished: played to its end before the score shows
    Applauso,  // a score above 7, and every opening of the photo window
};

class SuonoCue {
public:
    virtual ~SuonoCue() = default;
    virtual void suona(Cue cue) = 0;
};

} // namespace numerillo
