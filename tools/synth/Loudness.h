// Perceived loudness as ITU-R BS.1770 measures it (K-weighted, gated), through
// libebur128. Cues shorter than one 400 ms gating block would measure nothing, so
// every cue is measured followed by a second of silence.
#pragma once

#include <optional>
#include <span>

namespace numerillo::synth {

struct Loudness {
    double integratedLufs = 0.0;
    double truePeakDbtp = 0.0;
};

// The loudness of a mono signal in [-1, 1] at `rate` Hz, padded with a second of
// silence; nothing if libebur128 cannot measure it (an empty or silent signal).
std::optional<Loudness> measureLoudness(std::span<const double> samples, int rate);

} // namespace numerillo::synth
