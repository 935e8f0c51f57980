// The last steps of every recipe: a common working peak (main.cpp then sets each
// cue to its planned loudness), and edges that start and end at exact silence so no
// speaker clicks.
#pragma once

#include "Signal.h"

namespace numerillo::synth {

inline constexpr double shippedPeak = 0.89; // about -1 dBFS

void fadeIn(Signal &signal, double seconds);
// The last sample becomes exactly zero.
void fadeOut(Signal &signal, double seconds);
void normalise(Signal &signal, double peak = shippedPeak);

// fadeIn + fadeOut + normalise.
Signal finished(Signal signal, double fadeInSeconds, double fadeOutSeconds);

} // namespace numerillo::synth
