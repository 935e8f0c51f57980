// Just enough of a WAV file's header to know that it holds a cue the player takes
// and how long it lasts, without handing the file to the multimedia backend.
#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace numerillo {

struct WavHeader {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    qint64 dataBytes = 0;

    std::chrono::milliseconds duration() const;
};

// Reads the header of the file at `path`; nothing if it is missing, not a regular
// file, or not a cue the player takes (see WavCheck.h for what it takes).
std::optional<WavHeader> readWavHeader(const QString &path);

} // namespace numerillo
