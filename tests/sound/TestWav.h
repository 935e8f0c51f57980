// Writes small, known WAV files for the player's tests.
#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>

namespace numerillo::testwav {

struct Layout {
    quint16 formatTag = 1; // PCM
    quint16 channels = 1;
    quint32 sampleRate = 44100;
};

// A soft 440 Hz tone of the given length, 16-bit, with a 44-byte header that states
// `layout` (by default mono PCM at 44100 Hz, as the game's cues are).
bool writeTone(const QString &path, std::chrono::milliseconds length, Layout layout = {});

// A well-formed WAVE_FORMAT_EXTENSIBLE header that the player's own check lets
// through, with a sub-format GUID no decoder knows: only the backend refuses it.
bool writeUndecodable(const QString &path);

// Bytes that are no sound file at all.
bool writeGarbage(const QString &path);

} // namespace numerillo::testwav
