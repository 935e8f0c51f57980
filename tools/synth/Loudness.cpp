/*
 * Feeds the samples and then the silence to one libebur128 state, reads both figures from it, and
 * gives nothing as soon as a step fails.
 */
#include "Loudness.h"

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <vector>

namespace numerillo::synth {

std::optional<Loudness> measureLoudness(std::span<const double> samples, int rate) {
    if (samples.empty() || rate <= 0)
        return std::nullopt;
    // libebur128 wants the address of the pointer, so the deleter passes that of its own copy; the
    // state is then freed on every return path.
    const auto close = [](ebur128_state *state) {
        ebur128_destroy(&state);
    };
    const std::unique_ptr<ebur128_state, decltype(close)> state(
        ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
        close);
    if (!state)
        return std::nullopt;
    const std::vector<double> silence(static_cast<std::size_t>(rate), 0.0);
    if (ebur128_add_frames_double(state.get(), samples.data(), samples.size()) != EBUR128_SUCCESS ||
        ebur128_add_frames_double(state.get(), silence.data(), silence.size()) != EBUR128_SUCCESS)
        return std::nullopt;

    Loudness loudness;
    double truePeak = 0.0;
    // When the gate rejects the whole signal, the call can succeed with minus infinity, so the
    // status alone is not enough.
    if (ebur128_loudness_global(state.get(), &loudness.integratedLufs) != EBUR128_SUCCESS ||
        !std::isfinite(loudness.integratedLufs) ||
        ebur128_true_peak(state.get(), 0, &truePeak) != EBUR128_SUCCESS || truePeak <= 0.0)
        return std::nullopt;
    // A peak of 0.5 gives -6.02 dBTP. Zero has no finite logarithm and was turned away above.
    loudness.truePeakDbtp = 20.0 * std::log10(truePeak);
    return loudness;
}

} // namespace numerillo::synth
