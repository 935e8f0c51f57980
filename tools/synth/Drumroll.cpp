// The snare roll played while the score is revealed.
#include "Cues.h"
#include "Filters.h"
#include "Finish.h"
#include "Random.h"

#include <cmath>

namespace numerillo::synth {

namespace {

// One stick stroke: rattling snares (band-passed noise) over the drum's short tone.
Signal stroke(const DrumrollParams &p, Random &random, double snareDecay, double bodyGain) {
    // At the roll's decay of 0.055 s a stroke lasts 0.33 s, far longer than the gap to the next
    // one, so strokes overlap and mixInto sums them.
    Signal out(samplesFor(6.0 * snareDecay));
    StateVariableFilter snares;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The head's pitch drops a little right after the hit.
        phase += twoPi * p.bodyHz * (1.0 + 0.3 * std::exp(-t / 0.01)) / sampleRate;
        const double noise = snares.process(random.bipolar(), p.snareHz, 0.8).bandPass;
        const double strike = std::min(1.0, t / 0.0007);
        out[i] = strike * (noise * std::exp(-t / snareDecay) +
                           bodyGain * std::sin(phase) * std::exp(-t / p.bodyDecay));
    }
    return out;
}

// Filtered noise and steady tones share one decay. With the defaults about 28 percent of the level
// is left when the length runs out, and the closing fade takes it to zero.
Signal cymbal(const DrumrollParams &p, Random &random, std::size_t length) {
    Signal out(length);
    StateVariableFilter air;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = timeOf(i);
        double metal = 0.0;
        for (const double hz : p.cymbalPartialsHz)
            metal += std::sin(twoPi * hz * t + hz); // fixed, unrelated starting phases
        const double hiss = air.process(random.bipolar(), p.cymbalHighPassHz, 0.7).highPass;
        out[i] = (hiss + 0.08 * metal) * std::exp(-t / p.cymbalDecay);
    }
    return out;
}

} // namespace

Signal drumroll(const DrumrollParams &p) {
    Signal out(samplesFor(p.rollSeconds + p.tailSeconds));
    Random random(p.seed);

    double t = 0.0;
    // Stopping half a fastest gap early, at about 1.78 s with the defaults, keeps the last roll
    // stroke from crowding the accent at 1.80 s.
    for (int n = 0; t < p.rollSeconds - 0.5 / p.endRate; ++n) {
        const double progress = t / p.rollSeconds;
        // Crescendo: level rises evenly in loudness (geometrically), pace speeds up.
        const double level = p.startLevel * std::pow(p.endLevel / p.startLevel, progress) *
                             (n % 2 == 0 ? 1.0 : p.offHandLevel) *
                             (1.0 + p.levelJitter * random.bipolar());
        // Jitter moves only this stroke and not t, so timing errors don't add up. A negative time
        // would become a huge unsigned offset, hence the max below.
        const double at = n == 0 ? 0.0 : t + p.timingJitter * random.bipolar();
        mixInto(out, stroke(p, random, p.snareDecay, p.bodyGain), samplesFor(std::max(0.0, at)),
                level);
        // Halfway through the roll the rate is 21 strokes a second, so the next stroke comes about
        // 48 ms later.
        t += 1.0 / (p.startRate + (p.endRate - p.startRate) * progress);
    }

    const std::size_t hit = samplesFor(p.rollSeconds);
    mixInto(out, stroke(p, random, p.finalSnareDecay, 1.6 * p.bodyGain), hit, 1.0);
    // The cymbal fills exactly what is left after the hit, 19845 samples with the defaults.
    mixInto(out, cymbal(p, random, out.size() - hit), hit, p.cymbalGain);

    return finished(std::move(out), 0.002, 0.020);
}

} // namespace numerillo::synth
