// The crowd that cheers a good score.
#include "Cues.h"
#include "Filters.h"
#include "Finish.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace numerillo::synth {

namespace {

struct Person {
    double handHz; // the resonance of their cupped hands
    double resonance;
    double clapDecay;
    double rate;
    double loudness; // how near they sit
    double start;
    double stop;
};

// One clap is noise through the hands' band-pass under a decaying envelope. Six time constants
// bring it down to e^-6, about 0.25 percent, so the cut at the end goes unheard.
Signal clap(const Person &who, Random &random) {
    Signal out(samplesFor(6.0 * who.clapDecay));
    StateVariableFilter hands;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // This half-millisecond ramp, about 22 samples, lets the clap rise from zero instead of
        // jumping in.
        const double strike = std::min(1.0, t / 0.0005);
        out[i] = strike * std::exp(-t / who.clapDecay) *
                 hands.process(random.bipolar(), who.handHz, who.resonance).bandPass;
    }
    return out;
}

} // namespace

Signal applauso(const ApplausoParams &p) {
    Signal out(samplesFor(p.seconds));
    Random random(p.seed);

    for (int n = 0; n < p.people; ++n) {
        // Braces evaluate left to right, so the field order decides which draw each value gets;
        // moving one changes the whole crowd.
        const Person who{
            random.between(p.lowestHandHz, p.highestHandHz),
            random.between(1.5, 3.0),
            random.between(p.clapDecayMin, p.clapDecayMax),
            random.between(p.slowestRate, p.fastestRate),
            random.between(0.5, 1.0),
            // A few start right away so the sound begins at once.
            n < 3 ? 0.001 * n : random.between(0.0, p.joinBy),
            random.between(p.leaveFrom, p.leaveBy),
        };
        // The gap is drawn afresh for each clap: at 5.5 claps a second it lies between 0.167 and
        // 0.196 s. Claps that run past the end of the signal are cut by mixInto.
        for (double t = who.start; t < who.stop; t += (1.0 + 0.08 * random.bipolar()) / who.rate) {
            const double level = who.loudness * random.between(0.7, 1.0);
            mixInto(out, clap(who, random), samplesFor(t), level);
        }
    }

    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double swell =
            p.swellStart + (1.0 - p.swellStart) * std::min(1.0, t / p.swellSeconds);
        // With the defaults, the fade at 2.4 s is 0.25^(0.6 / 1.2) = 0.5.
        const double fade = t < p.fadeFrom
                                ? 1.0
                                : std::pow(p.endLevel, (t - p.fadeFrom) / (p.seconds - p.fadeFrom));
        out[i] *= swell * fade;
    }
    return finished(std::move(out), 0.003, 0.020);
}

} // namespace numerillo::synth
