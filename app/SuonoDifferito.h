// The sound service of the game: loads the sound module (Qt Multimedia and the libraries
// it needs) after the window is on screen rather than at process start, and passes
// every cue to it. Without the module the game plays on silently.
#pragma once

#include "BeepService.h"
#include "SoundService.h"

#include <QLibrary>

namespace numerillo {

class SuonoDifferito final : public SoundService {
public:
    // `cartella` holds the module (the executable's folder).
    SuonoDifferito(BeepService &beep, QString cartella);
    ~SuonoDifferito() override;

    SuonoDifferito(const SuonoDifferito &) = delete;
    SuonoDifferito &operator=(const SuonoDifferito &) = delete;

    void play(const QString &path, PlayMode mode) override;

    // Loads the module and opens the audio device ahead of the first cue.
    void warmUp();

private:
    SoundService *carica();

    using Crea = SoundService *(*)(BeepService &);
    using Agisci = void (*)(SoundService *);

    BeepService &beep_;
    QLibrary modulo_;
    bool provato_ = false;
    SoundService *suono_ = nullptr; // made and destroyed by the module
    Agisci prepara_ = nullptr;
    Agisci distruggi_ = nullptr;
};

} // namespace numerillo
