// The short cues heard while playing: each well under 300 ms.
#include "Cues.h"
#include "Filters.h"
#include "Finish.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace numerillo::synth {

namespace {

// Exponential slide from `from` to `to` with time constant `tau`.
double slide(double from, double to, double t, double tau) {
    // After one time constant about 37 percent of the distance is left: from 260 to 165 Hz with
    // tau 0.06, the pitch at 60 ms is about 200 Hz.
    return to + (from - to) * std::exp(-t / tau);
}

// Exponential decay from 1 at t = 0 to `endLevel` at t = `length`.
double decayTo(double endLevel, double t, double length) {
    // The fall is even in decibels: with an end level of 0.35, the level halfway is 0.59.
    return std::pow(endLevel, t / length);
}

} // namespace

Signal click(const ClickParams &p) {
    Signal out(samplesFor(p.seconds));
    Random random(p.seed);
    StateVariableFilter tip;
    // 2 ms comes to 88 samples. Noise is drawn only inside the tip, so its length also decides how
    // many random numbers are used.
    const std::size_t tipLength = samplesFor(p.transientSeconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Both pitches are fixed, so the phase can be computed straight from t. The high tone dies
        // away sooner and leaves the low one to end the sound.
        double sample = std::sin(twoPi * p.highHz * t) * std::exp(-t / p.highDecay) +
                        p.lowGain * std::sin(twoPi * p.lowHz * t) * std::exp(-t / p.lowDecay);
        if (i < tipLength) {
            const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(tipLength);
            sample += p.transientGain * fade * tip.process(random.bipolar(), 4000.0, 0.9).bandPass;
        }
        out[i] = sample;
    }
    return finished(std::move(out), 0.0015, 0.010);
}

Signal movimento(const MovimentoParams &p) {
    Signal out(samplesFor(p.seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Equal steps in pitch rather than in hertz: the rise sounds even.
        const double hz = p.startHz * std::pow(p.endHz / p.startHz, t / p.seconds);
        // The pitch moves, so the phase is summed step by step; sin(twoPi * hz * t) would sweep
        // too far. Halfway through, hz is about 808.
        phase += twoPi * hz / sampleRate;
        // The quarter sine used below reaches 1 with a flat top after 20 ms, so there is no corner
        // where the attack ends. The decay already runs underneath it from the start.
        const double attack = std::min(1.0, t / p.attack);
        const double envelope =
            std::sin(0.5 * std::numbers::pi * attack) * decayTo(p.endLevel, t, p.seconds);
        out[i] = envelope * (std::sin(phase) + p.secondHarmonic * std::sin(2.0 * phase));
    }
    // The attack above is already soft; the fades only guarantee exact zeros.
    return finished(std::move(out), 0.003, 0.015);
}

Signal spalma(const SpalmaParams &p) {
    Signal out(samplesFor(p.seconds));
    Random random(p.seed);
    StateVariableFilter band;
    OnePoleLowPass soften(7000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // With the defaults the band peaks at 0.1375 s. Halfway to that point it stands at the
        // geometric mean of 450 and 3800 Hz, about 1308 Hz.
        const double position = t / p.seconds;
        // Up to the peak, then back down, each leg moving evenly in pitch.
        const double hz =
            position < p.peakAt
                ? p.startHz * std::pow(p.peakHz / p.startHz, position / p.peakAt)
                : p.peakHz * std::pow(p.endHz / p.peakHz, (position - p.peakAt) / (1.0 - p.peakAt));
        const double rise = std::min(1.0, t / p.attack);
        const double swell =
            p.startLevel + (1.0 - p.startLevel) * std::sin(0.5 * std::numbers::pi * rise);
        // The decay counts from the end of the attack, where the swell has just reached 1, so the
        // two parts join without a step.
        const double envelope =
            swell * (t < p.attack ? 1.0 : decayTo(p.endLevel, t - p.attack, p.seconds - p.attack));
        out[i] =
            envelope * soften.process(band.process(random.bipolar(), hz, p.resonance).bandPass);
    }
    return finished(std::move(out), 0.004, 0.020);
}

Signal esatto(const EsattoParams &p) {
    Signal out(samplesFor(p.seconds));
    for (std::size_t note = 0; note < p.notesHz.size(); ++note) {
        // Onsets and gains are read by the note's index, so both lists need at least as many
        // entries as notesHz. The same holds for partialGains and partialRatios.
        const std::size_t onset = samplesFor(p.onsets[note]);
        // Every note rings on to the end of the signal, so later notes are added over the earlier
        // ones.
        for (std::size_t i = onset; i < out.size(); ++i) {
            const double t = timeOf(i - onset);
            const double strike = std::min(1.0, t / 0.002);
            double sample = 0.0;
            for (std::size_t k = 0; k < p.partialRatios.size(); ++k) {
                const double ratio = p.partialRatios[k];
                // The ratio also shortens the decay: the partial at 2.0 has a time constant of
                // 0.09 s, the one at 4.2 about 0.043 s.
                sample += p.partialGains[k] * std::sin(twoPi * p.notesHz[note] * ratio * t) *
                          std::exp(-t * ratio / p.decay);
            }
            out[i] += p.noteGains[note] * strike * sample;
        }
    }
    return finished(std::move(out), 0.002, 0.020);
}

Signal errore(const ErroreParams &p) {
    Signal out(samplesFor(p.seconds));
    OnePoleLowPass smooth(p.smoothingHz);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The wobble multiplies the pitch and starts at exactly 1. Its first crest, about 18 ms
        // in, raises the pitch by some 5 percent, and later ones are weaker.
        const double wobble =
            1.0 + p.wobbleDepth * std::exp(-t / p.wobbleDecay) * std::sin(twoPi * p.wobbleHz * t);
        phase += twoPi * slide(p.startHz, p.endHz, t, p.glide) * wobble / sampleRate;
        const double envelope = std::min(1.0, t / p.attack) * decayTo(p.endLevel, t, p.seconds);
        // The harmonics use multiples of the one summed phase, so they follow the slide and the
        // wobble exactly. Smoothing comes after the envelope and rounds off its corners too.
        out[i] =
            smooth.process(envelope * (std::sin(phase) + p.secondHarmonic * std::sin(2.0 * phase) +
                                       p.thirdHarmonic * std::sin(3.0 * phase)));
    }
    return finished(std::move(out), 0.004, 0.020);
}

} // namespace numerillo::synth
