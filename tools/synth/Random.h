// Reproducible randomness: the same seed gives the same sound on every machine.
// std::mt19937's output sequence is fixed by the standard, while the standard
// distributions are not, so the conversion to doubles is done here.
#pragma once

#include <cstdint>
#include <random>

namespace numerillo::synth {

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    // In [0, 1).
    double unit() { return static_cast<double>(engine_() >> 8) / 16777216.0; }
    // In [-1, 1).
    double bipolar() { return 2.0 * unit() - 1.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::mt19937 engine_;
};

} // namespace numerillo::synth
