// One recipe per sound cue of the game. Each takes its own tunable parameters
// (defaults are the shipped sound) and returns the finished, normalised signal.
#pragma once

#include "Signal.h"

#include <cstdint>
#include <vector>

namespace numerillo::synth {

// A pleasant wooden "tock" for buttons.
struct ClickParams {
    double seconds = 0.060;
    double highHz = 2200.0;
    double highDecay = 0.010; // time constant, seconds
    double lowHz = 1250.0;
    double lowDecay = 0.024;
    double lowGain = 0.7;
    double transientSeconds = 0.002; // the crisp noise tip
    double transientGain = 0.6;
    std::uint32_t seed = 11;
};
Signal click(const ClickParams &p = {});

// A soft upward blip when a tile is picked up or hovered.
struct MovimentoParams {
    double seconds = 0.090;
    double startHz = 660.0;
    double endHz = 990.0; // a fifth above
    double attack = 0.020;
    double endLevel = 0.35; // level the blip has decayed to at its end
    double secondHarmonic = 0.12;
};
Signal movimento(const MovimentoParams &p = {});

// Band-passed noise whose band sweeps up and back: a soft swoosh.
struct SpalmaParams {
    double seconds = 0.250;
    double startHz = 450.0;
    double peakHz = 3800.0;
    double peakAt = 0.55; // fraction of the length where the band is highest
    double endHz = 1800.0;
    double resonance = 3.0;
    double startLevel = 0.30; // heard from the first milliseconds, then swelling
    double attack = 0.080;
    double endLevel = 0.30;
    std::uint32_t seed = 23;
};
Signal spalma(const SpalmaParams &p = {});

// A rising C-E-G arpeggio of little bells for a right answer.
struct EsattoParams {
    double seconds = 0.280;
    std::vector<double> notesHz = {1046.5, 1318.5, 1568.0};
    std::vector<double> onsets = {0.0, 0.065, 0.130};
    std::vector<double> noteGains = {0.75, 0.85, 1.0};
    // Bell partials as (ratio to the note, gain); higher ones ring shorter.
    std::vector<double> partialRatios = {1.0, 2.0, 3.0, 4.2};
    std::vector<double> partialGains = {1.0, 0.35, 0.12, 0.05};
    double decay = 0.18; // time constant of the fundamental
};
Signal esatto(const EsattoParams &p = {});

// A gentle low "boing" that slides down with a fading wobble, for a wrong drop.
struct ErroreParams {
    double seconds = 0.280;
    double startHz = 260.0;
    double endHz = 165.0;
    double glide = 0.060; // time constant of the slide
    double wobbleHz = 14.0;
    double wobbleDepth = 0.06;
    double wobbleDecay = 0.15;
    double secondHarmonic = 0.25;
    double thirdHarmonic = 0.08;
    double attack = 0.010;
    double endLevel = 0.35;
    double smoothingHz = 1500.0; // keeps it round, never buzzy
};
Signal errore(const ErroreParams &p = {});

// A snare roll that swells, then one accented stroke with a cymbal tail.
struct DrumrollParams {
    double rollSeconds = 1.80;
    double tailSeconds = 0.45; // after the final hit
    double startRate = 16.0;   // strokes per second
    double endRate = 26.0;
    double startLevel = 0.30;
    double endLevel = 1.00;
    double timingJitter = 0.003;
    double levelJitter = 0.12;
    double offHandLevel = 0.85; // every other stroke, as two hands play it
    double snareHz = 3500.0;
    double snareDecay = 0.055;
    double bodyHz = 185.0;
    double bodyDecay = 0.018;
    double bodyGain = 0.5;
    double finalSnareDecay = 0.10;
    double cymbalHighPassHz = 6000.0;
    double cymbalDecay = 0.35;
    double cymbalGain = 0.55;
    std::vector<double> cymbalPartialsHz = {3310.0, 4730.0, 5870.0, 7420.0, 8830.0};
    std::uint32_t seed = 31;
};
Signal drumroll(const DrumrollParams &p = {});

// A crowd clapping: dozens of people, each with their own pace and hands.
struct ApplausoParams {
    double seconds = 3.0;
    int people = 40;
    double slowestRate = 3.5; // claps per second
    double fastestRate = 5.5;
    double joinBy = 0.45;     // everyone has started by then
    double leaveFrom = 1.7;   // the first ones stop then...
    double leaveBy = 3.4;     // ...the last ones then (some clap on to the very end)
    double swellStart = 0.35; // overall level at the start, rising to 1
    double swellSeconds = 0.5;
    double fadeFrom = 1.8;
    double endLevel = 0.25;
    double lowestHandHz = 900.0;
    double highestHandHz = 2300.0;
    double clapDecayMin = 0.008;
    double clapDecayMax = 0.014;
    std::uint32_t seed = 47;
};
Signal applauso(const ApplausoParams &p = {});

} // namespace numerillo::synth
