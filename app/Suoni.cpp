/*
 * Looks a cue up in TabellaSuoni and passes its file and mode to the sound service.
 */
#include "Suoni.h"

#include <algorithm>

namespace numerillo {

const VoceSuono &voceSuono(Cue cue) {
    const auto *voce = std::find_if(TabellaSuoni.begin(), TabellaSuoni.end(),
                                    [cue](const VoceSuono &v) { return v.cue == cue; });
    // Each cue needs its row: release builds normally drop this check.
    Q_ASSERT(voce != TabellaSuoni.end());
    return *voce;
}

void Suoni::suona(Cue cue) {
    const VoceSuono &voce = voceSuono(cue);
    if (voce.seguiInterruttore && !programma_.SuoniAttivi)
        return;
    servizio_.play(programma_.PercorsoSuoni + voce.file, voce.modo);
}

} // namespace numerillo
