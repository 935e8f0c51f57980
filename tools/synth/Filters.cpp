/*
 * Filters a signal one sample at a time with memory carried between calls, so samples must come in
 * order and each separate sound needs a fresh filter object.
 */
#include "Filters.h"

#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace numerillo::synth {

StateVariableFilter::Outputs StateVariableFilter::process(double input, double cutoffHz, double q) {
    // Keep the cutoff below Nyquist so tan() stays finite.
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * sampleRate);
    const double g = std::tan(std::numbers::pi * cutoff / sampleRate);
    // The division means q must not be zero; a larger q gives less damping.
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;

    const double v3 = input - state2_;
    const double v1 = a1 * state1_ + a2 * v3;
    const double v2 = state2_ + a2 * state1_ + a3 * v3;
    // Each state is mirrored about its new output, which is the trapezoidal integrator's step to
    // the next sample.
    state1_ = 2.0 * v1 - state1_;
    state2_ = 2.0 * v2 - state2_;
    return {v2, v1, input - k * v1 - v2};
}

OnePoleLowPass::OnePoleLowPass(double cutoffHz)
    : coefficient_(1.0 - std::exp(-twoPi * cutoffHz / sampleRate)) {}

double OnePoleLowPass::process(double input) {
    state_ += coefficient_ * (input - state_);
    return state_;
}

} // namespace numerillo::synth
