/*
 * Turns a WAV file into one level per frame and finds the stretch of it loud enough to count as
 * heard. readPcmLevels loads the whole file, walks its chunks from byte 12 and returns at the
 * first data chunk, relying on the format noted from a fmt chunk before it. audibleSpan takes
 * those levels and measures from the first loud frame to the last. A file that can't be opened or
 * understood gives nullopt.
 */
#include "PcmFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace numerillo::soundcheck {

namespace {

// Builds the value from the highest byte down: 44 AC becomes 0xAC44, which is 44100. Without the
// unsigned cast a byte above 7F would sign-extend over the bits already shifted in. The caller
// must keep at + count within bytes.
std::uint32_t littleEndian(const std::string &bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

std::optional<PcmLevels> readPcmLevels(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;

    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        // A recorder stopped by a signal may leave the data size unset: take what is there.
        std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Besides handling an unset size, the clamp keeps the field and sample reads below inside
        // the buffer.
        size = std::min(size, bytes.size() - body);
        if (id == "fmt " && size >= 16) {
            channels = static_cast<int>(littleEndian(bytes, body + 2, 2));
            sampleRate = static_cast<int>(littleEndian(bytes, body + 4, 4));
            bits = static_cast<int>(littleEndian(bytes, body + 14, 2));
        } else if (id == "data") {
            // bits is still 0 when no fmt chunk has come yet, so data ahead of its format ends
            // here too.
            if (bits != 16 || channels < 1)
                return std::nullopt;
            PcmLevels pcm{sampleRate, {}};
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
            for (std::size_t frame = body; frame + frameBytes <= body + size; frame += frameBytes) {
                double level = 0.0;
                for (int c = 0; c < channels; ++c) {
                    const auto sample = static_cast<std::int16_t>(
                        littleEndian(bytes, frame + 2 * static_cast<std::size_t>(c), 2));
                    level = std::max(level, std::abs(sample / 32768.0));
                }
                pcm.levels.push_back(level);
            }
            return pcm;
        }
        // Chunks start at even offsets: a 5-byte body puts the next header 6 bytes on.
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

AudibleSpan audibleSpan(const PcmLevels &pcm, double fraction) {
    AudibleSpan span;
    if (pcm.levels.empty() || pcm.sampleRate <= 0)
        return span;
    span.peak = *std::max_element(pcm.levels.begin(), pcm.levels.end());
    // In pure silence the threshold would be 0 and every frame would pass as loud.
    if (span.peak <= 0.0)
        return span;
    const double threshold = fraction * span.peak;
    const auto loud = [threshold](double level) {
        return level >= threshold;
    };
    const auto first = std::find_if(pcm.levels.begin(), pcm.levels.end(), loud);
    const auto last = std::find_if(pcm.levels.rbegin(), pcm.levels.rend(), loud);
    span.startSeconds = static_cast<double>(first - pcm.levels.begin()) / pcm.sampleRate;
    // The end lies just after the last loud frame: with frames 2 to 4 loud at 10 Hz the span runs
    // from 0.2 s to 0.5 s.
    span.endSeconds = static_cast<double>(pcm.levels.rend() - last) / pcm.sampleRate;
    return span;
}

} // namespace numerillo::soundcheck
