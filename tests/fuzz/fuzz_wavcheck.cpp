// Feeds arbitrary bytes to the WAV check, as if a user had put them in the sound folder.
// Besides crashes and undefined behaviour, it stops on any accepted file the player
// could not play safely.
#include "WavCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "accepted a file that breaks: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    namespace wav = numerillo::wav;
    wav::MemorySource source({data, size});
    const auto format = wav::check(source);
    if (!format)
        return 0;
    require(format->channels >= 1 && format->channels <= wav::maxChannels, "channels");
    require(format->sampleRate >= wav::minRate && format->sampleRate <= wav::maxRate, "rate");
    require(format->bitsPerSample == wav::bits, "sample size");
    require(format->dataBytes > 0 && format->dataBytes % (2u * format->channels) == 0,
            "whole frames");
    require(format->dataOffset >= 20 && format->dataOffset + format->dataBytes <= size,
            "data inside the file");
    require(wav::durationMs(*format) <= wav::maxDurationMs, "length");
    return 0;
}
