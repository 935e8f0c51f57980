// Plays one cue through the game's own player, in Sync mode, and exits as soon as
// the play returns: if the player returned before the sound was heard to its end,
// a recording of the output shows the end missing.
// Exit codes: 0 played, 3 the player beeped instead, 4 no audio output, 2 usage.
#include "CountingBeep.h"
#include "sound/MediaBackend.h"
#include "sound/QtSoundService.h"

#include <QApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>

#include <cstdio>

int main(int argc, char **argv) {
    numerillo::chooseMediaBackend();
    const QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CUE.wav\n", argv[0]);
        return 2;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        std::fprintf(stderr, "no audio output\n");
        return 4;
    }

    numerillo::CountingBeep beep;
    numerillo::QtSoundService sound(beep);
    sound.warmUp();
    QElapsedTimer clock;
    clock.start();
    sound.play(QString::fromLocal8Bit(argv[1]), numerillo::PlayMode::Sync);
    std::printf("sync play returned after %lld ms\n", static_cast<long long>(clock.elapsed()));
    return beep.count == 0 ? 0 : 3;
}
