// How loud each cue is, as BS.1770 integrated loudness of the cue followed by a
// second of silence (see Loudness.h). Three steps: the hover blip, heard most often,
// stays in the background; the everyday cues (button click, swoosh, wrong drop) sit
// together; the rewards (right drop, drum roll, applause) stand out. A wrong drop is
// never louder than a right one. The README's sound section gives the same figures.
#pragma once

#include <string_view>

namespace numerillo::synth {

struct CueLevel {
    std::string_view file;
    double lufs;
};

inline constexpr double hoverLufs = -27.0;
inline constexpr double everydayLufs = -23.0;
inline constexpr double rewardLufs = -20.5;

inline constexpr CueLevel loudnessPlan[] = {
    {"movimento.wav", hoverLufs}, {"click.wav", everydayLufs}, {"spalma.wav", everydayLufs},
    {"errore.wav", everydayLufs}, {"esatto.wav", rewardLufs},  {"drumroll.wav", rewardLufs},
    {"applauso.wav", rewardLufs},
};

// No cue's true peak (between the samples, as a DAC rebuilds them) goes above this.
inline constexpr double maxTruePeakDbtp = -1.0;

// Targets are met far closer than the check of the shipped files allows.
inline constexpr double plannedToleranceLu = 1.0;

} // namespace numerillo::synth
