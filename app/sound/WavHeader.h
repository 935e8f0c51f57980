// Just enough of a WAV file's header to know that it holds a cue the player takes
// and how long it lasts, without handing the file to the multimedia backend.
#pragma once

#include "WavCheck.h"

#include <QString>

#include <chrono>
#include <optional>

namespace numerillo {

// Reads the header of the file at `path`; nothing if it is missing, not a regular
// file, or not a cue the player takes (see WavCheck.h for what it takes).
std::optional<wav::Format> readWavHeader(const QString &path);

inline std::chrono::milliseconds duration(const wav::Format &format) {
    return std::chrono::milliseconds(wav::durationMs(format));
}

} // namespace numerillo
