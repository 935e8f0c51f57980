// Plays the game's cues through Qt Multimedia (QMediaPlayer on the FFmpeg backend,
// see MediaBackend.h), one sound at a time.
#pragma once

#include "../services/BeepService.h"
#include "../services/SoundService.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace numerillo {

class QtSoundService final : public SoundService {
public:
    // Cheap: the multimedia objects are made at warmUp() or at the first play.
    explicit QtSoundService(BeepService &beep);
    ~QtSoundService() override;

    QtSoundService(const QtSoundService &) = delete;
    QtSoundService &operator=(const QtSoundService &) = delete;

    void play(const QString &path, PlayMode mode) override;

    // Makes the player ahead of the first cue, so that cue is not late. Call once
    // the window is on screen: it can take a few hundred milliseconds.
    void warmUp();

    // True while a cue is being played.
    bool isPlaying() const;

    // The longest a Sync play waits beyond the length of its file.
    static constexpr std::chrono::milliseconds syncMargin{300};

private:
    bool makePlayer();
    void waitForEnd(std::chrono::milliseconds limit);

    BeepService &beep_;
    // Destroyed in reverse: the player goes before the output it plays into.
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
    // Stops a cue the backend forgets to end: now and then Qt 6.4's FFmpeg backend
    // never reports the end of a file and stays "playing" for good.
    QTimer overdue_;
    // Time since the player stopped at the end of the current cue; invalid while it plays.
    QElapsedTimer endedFor_;
    bool failed_ = false; // the backend could not play the current cue
    quint64 plays_ = 0;   // counts plays, so late news about an older cue is told apart
};

} // namespace numerillo
