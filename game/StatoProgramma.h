// The two program-wide values shared by every window and by the sound cues.
#pragma once

#include <QString>

namespace numerillo {

struct StatoProgramma {
    QString PercorsoSuoni;   // the "Suoni" folder beside the executable, ending in a separator
    bool SuoniAttivi = true; // the hover cues of the icons are on
};

} // namespace numerillo
