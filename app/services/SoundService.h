// Plays one sound file. The program's cues (app/Cues.h) are built on this service;
// tests replace it with a recording fake.
#pragma once

#include <QString>

namespace numerillo {

enum class PlayMode {
    Async, // returns at once; the sound plays on in the background
    Sync,  // returns when the sound has ended
};

class SoundService {
public:
    virtual ~SoundService() = default;

    // Async stops the sound playing before it (one sound at a time).
    // Sync holds user input back (it is delivered afterwards) and lets the windows
    // repaint; it never waits much longer than the file lasts, and returns at once
    // when nothing can play.
    // A file that cannot be read or played sounds the system beep instead, in the
    // same mode. No audio device at all: silence, no delay.
    virtual void play(const QString &path, PlayMode mode) = 0;
};

} // namespace numerillo
