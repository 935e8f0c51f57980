// The table of sound cues: each event's file in the "Suoni" folder, its mode, and whether
// the hover switch silences it.
#pragma once

#include "Cue.h"
#include "SoundService.h"
#include "StatoProgramma.h"

#include <QLatin1StringView>
#include <array>

namespace numerillo {

struct VoceSuono {
    Cue cue;
    QLatin1StringView file;
    PlayMode modo;
    bool seguiInterruttore; // played only while SuoniAttivi is true
};

inline constexpr std::array<VoceSuono, 7> TabellaSuoni{{
    {Cue::Movimento, QLatin1StringView("movimento.wav"), PlayMode::Async, true},
    {Cue::Click, QLatin1StringView("click.wav"), PlayMode::Async, false},
    {Cue::Spalma, QLatin1StringView("spalma.wav"), PlayMode::Async, false},
    {Cue::Esatto, QLatin1StringView("esatto.wav"), PlayMode::Async, false},
    {Cue::Errore, QLatin1StringView("errore.wav"), PlayMode::Async, false},
    {Cue::Drumroll, QLatin1StringView("drumroll.wav"), PlayMode::Sync, false},
    {Cue::Applauso, QLatin1StringView("applauso.wav"), PlayMode::Async, false},
}};

const VoceSuono &voceSuono(Cue cue);

// Plays the cues from the program's sound folder.
class Suoni final : public SuonoCue {
public:
    Suoni(const StatoProgramma &programma, SoundService &servizio)
        : programma_(programma), servizio_(servizio) {}

    void suona(Cue cue) override;

private:
    const StatoProgramma &programma_;
    SoundService &servizio_;
};

} // namespace numerillo
