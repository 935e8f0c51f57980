// The sound service of the game: loads the sound module (Qt Multimedia and the libraries
// it needs) after the window is on screen rather than at process start, and passes
// every cue to it. Without the module the game plays on silently.
#pragma once

#include "BeepService.h"
#include "SoundService.h"

#include <QLibrary>
#include <QStringList>

namespace numerillo {

class SuonoDifferito final : public SoundService {
public:
    // The module is looked for in each of `cartelle` in turn.
    SuonoDifferito(BeepService &beep, QStringList cartelle);

    // Where the running program finds its module: beside the executable (the build tree),
    // then the installed folder, relative to the executable's folder.
    static QStringList cartelleModulo(const QString &cartellaEseguibile);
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
    QStringList cartelle_;
    QLibrary modulo_;
    bool provato_ = false;
    SoundService *suono_ = nullptr; // made and destroyed by the module
    Agisci prepara_ = nullptr;
    Agisci distruggi_ = nullptr;
};

} // namespace numerillo
