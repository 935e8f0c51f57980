// Just enough of a WAV file's header to know that it holds PCM sound and how long
// it lasts, without handing the file to the multimedia backend.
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

// Reads the header of the file at `path`; nothing if it is missing, unreadable or
// not an uncompressed RIFF/WAVE file.
std::optional<WavHeader> readWavHeader(const QString &path);

} // namespace numerillo
