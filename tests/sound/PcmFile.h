// Reads a 16-bit PCM WAV (any channel count, any header layout) as one level per
// frame: the largest magnitude over its channels, in [0, 1]. Plain C++ so the
// recording check needs nothing but the standard library.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace numerillo::soundcheck {

struct PcmLevels {
    int sampleRate = 0;
    std::vector<double> levels;
};

std::optional<PcmLevels> readPcmLevels(const std::filesystem::path &path);

// First and last frame at or above `fraction` of the file's own peak; a relative
// threshold, so a recording at another volume measures the same span.
struct AudibleSpan {
    double peak = 0.0;
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    double seconds() const { return endSeconds - startSeconds; }
};

// What counts as heard: 2% of the peak, 34 dB under it.
inline constexpr double audibleFraction = 0.02;

AudibleSpan audibleSpan(const PcmLevels &pcm, double fraction = audibleFraction);

} // namespace numerillo::soundcheck
