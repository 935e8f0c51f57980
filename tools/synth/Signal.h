// A mono sound as floating-point samples, and the rate every cue is made at.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace numerillo::synth {

using Signal = std::vector<double>;

inline constexpr int sampleRate = 44100;
inline constexpr double twoPi = 2.0 * std::numbers::pi;

inline std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

inline double timeOf(std::size_t index) {
    return static_cast<double>(index) / sampleRate;
}

// Adds `source` into `target` starting at sample `offset`, cutting what falls past the end.
inline void mixInto(Signal &target, const Signal &source, std::size_t offset, double gain = 1.0) {
    for (std::size_t i = 0; i < source.size() && offset + i < target.size(); ++i)
        target[offset + i] += gain * source[i];
}

} // namespace numerillo::synth
