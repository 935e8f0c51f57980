// Writes a cue as the game ships it: canonical 44-byte-header WAV, mono, 16-bit PCM.
#pragma once

#include "Signal.h"

#include <filesystem>

namespace numerillo::synth {

// Samples are expected in [-1, 1]; anything beyond is clamped. Returns false on an I/O error.
bool writeWav(const std::filesystem::path &path, const Signal &signal);

} // namespace numerillo::synth
