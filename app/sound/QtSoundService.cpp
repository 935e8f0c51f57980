#include "QtSoundService.h"

#include "InputHold.h"
#include "WavHeader.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace numerillo {

namespace {

using namespace std::chrono_literals;

// Quiet unless asked for (QT_LOGGING_RULES="numerillo.sound.info=true").
Q_LOGGING_CATEGORY(lcSound, "numerillo.sound", QtWarningMsg)

// The backend reports the end of a cue while the last ~50-80 ms of it are still
// queued for the sound card; a Sync play waits this long more so the end is heard.
constexpr auto outputDrain = 200ms;

bool haveAudioOutput() {
    // Playing with no output at all crashes Qt 6.4's FFmpeg backend: never try.
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace

QtSoundService::QtSoundService(BeepService &beep) : beep_(beep) {
    overdue_.setSingleShot(true);
    QObject::connect(&overdue_, &QTimer::timeout, [this] {
        if (player_ && player_->playbackState() == QMediaPlayer::PlayingState) {
            qCInfo(lcSound, "the player did not report the end of the cue: stopped");
            player_->stop();
        }
    });
}

QtSoundService::~QtSoundService() = default;

void QtSoundService::warmUp() {
    makePlayer();
}

bool QtSoundService::isPlaying() const {
    if (!player_ || failed_)
        return false;
    return player_->playbackState() == QMediaPlayer::PlayingState ||
           (endedFor_.isValid() && endedFor_.elapsed() < outputDrain.count());
}

bool QtSoundService::makePlayer() {
    if (!haveAudioOutput())
        return false;
    if (player_) {
        // Follow the system when the default output changes (headphones plugged in).
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (output_->device() != device)
            output_->setDevice(device);
        return true;
    }
    output_ = std::make_unique<QAudioOutput>(QMediaDevices::defaultAudioOutput());
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());

    // The player stops by itself at the end of a cue, while the sound is still
    // coming out of the speaker for a moment.
    QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged, player_.get(),
                     [this](QMediaPlayer::PlaybackState state) {
                         if (state == QMediaPlayer::StoppedState && !failed_)
                             endedFor_.start();
                     });
    // A file the backend cannot decode; this may come while the source is set, or later.
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                     [this](QMediaPlayer::Error error) {
                         if (error == QMediaPlayer::NoError || failed_)
                             return;
                         failed_ = true;
                         endedFor_.invalidate();
                         beep_.beep();
                         // Not from inside the player's own signal; and not if another
                         // cue has started by then.
                         QTimer::singleShot(0, player_.get(), [this, play = plays_] {
                             if (plays_ == play)
                                 player_->stop();
                         });
                     });
    return true;
}

void QtSoundService::play(const QString &path, PlayMode mode) {
    QElapsedTimer clock;
    clock.start();

    // Read on every play: a file replaced while the game runs is heard as it is now.
    const std::optional<wav::Format> header = readWavHeader(path);
    if (!header) {
        beep_.beep();
        return;
    }
    if (!makePlayer())
        return; // no audio output: the game goes on silently

    ++plays_; // first, so a Sync play still waiting on the old cue sees it is over
    player_->stop();
    // Clearing the source first makes the backend open the file anew even when the
    // path is the one it played last.
    player_->setSource(QUrl());
    failed_ = false;
    endedFor_.invalidate();
    player_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (failed_)
        return; // beeped already
    player_->play();
    // By then the whole file has been heard, however late the player reports it.
    const auto heardBy = duration(*header) + syncMargin;
    overdue_.start(heardBy);

    if (mode == PlayMode::Sync) {
        waitForEnd(heardBy - std::chrono::milliseconds(clock.elapsed()));
    }
}

void QtSoundService::waitForEnd(std::chrono::milliseconds limit) {
    if (limit <= 0ms)
        return;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer drained;
    drained.setSingleShot(true);
    drained.setTimerType(Qt::PreciseTimer);
    QObject::connect(&drained, &QTimer::timeout, &loop, &QEventLoop::quit);

    // True when there is nothing (more) to wait for.
    const quint64 play = plays_;
    const auto over = [&] {
        if (plays_ != play || failed_)
            return true; // another cue took over, or this one could not play (and beeped)
        if (endedFor_.isValid() && !drained.isActive())
            drained.start(
                std::max(0ms, outputDrain - std::chrono::milliseconds(endedFor_.elapsed())));
        return false;
    };
    if (over())
        return;
    const auto quitWhenOver = [&] {
        if (over())
            loop.quit();
    };
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &loop, quitWhenOver);
    QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged, &loop, quitWhenOver);
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, &loop, quitWhenOver);
    deadline.start(limit);

    const InputHold hold;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace numerillo
