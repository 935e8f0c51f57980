/*
 * Fades both ends of a signal and only then scales it, so the peak is measured on what the fades
 * leave and their zeros stay zero.
 */
#include "Finish.h"

#include <algorithm>
#include <cmath>

namespace numerillo::synth {

namespace {

// Raised-cosine ramp from 0 (position 0) to 1 (position 1): no corner at either end.
double ramp(double position) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(position, 0.0, 1.0));
}

} // namespace

void fadeIn(Signal &signal, double seconds) {
    // A fade longer than the sound shrinks to fit it. The first gain is ramp(0), exactly zero.
    const std::size_t length = std::min(samplesFor(seconds), signal.size());
    for (std::size_t i = 0; i < length; ++i)
        signal[i] *= ramp(static_cast<double>(i) / static_cast<double>(length));
}

void fadeOut(Signal &signal, double seconds) {
    const std::size_t length = std::min(samplesFor(seconds), signal.size());
    // Dividing by length - 1 below brings the last gain to exactly zero, but a length of one would
    // divide by zero, so such a fade is skipped.
    if (length < 2)
        return;
    const std::size_t start = signal.size() - length;
    for (std::size_t i = 0; i < length; ++i)
        signal[start + i] *= ramp(1.0 - static_cast<double>(i) / static_cast<double>(length - 1));
}

void normalise(Signal &signal, double peak) {
    double loudest = 0.0;
    for (const double sample : signal)
        loudest = std::max(loudest, std::abs(sample));
    // Silence has no peak to scale by and stays as it is.
    if (loudest <= 0.0)
        return;
    const double gain = peak / loudest;
    for (double &sample : signal)
        sample *= gain;
}

Signal finished(Signal signal, double fadeInSeconds, double fadeOutSeconds) {
    fadeIn(signal, fadeInSeconds);
    fadeOut(signal, fadeOutSeconds);
    normalise(signal);
    return signal;
}

} // namespace numerillo::synth
