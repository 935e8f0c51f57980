// Compares how long a cue is heard in a recording with how long its file sounds.
// Exit 0: as long within the tolerance and not silent; 1: not; 2: bad input.
#include "PcmFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double toleranceSeconds = 0.030;
constexpr double silentBelow = 0.05; // a recording this quiet heard nothing

} // namespace

int main(int argc, char **argv) {
    using namespace numerillo::soundcheck;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CUE.wav RECORDING.wav\n", argv[0]);
        return 2;
    }
    const auto cue = readPcmLevels(argv[1]);
    const auto recording = readPcmLevels(argv[2]);
    if (!cue || !recording) {
        std::fprintf(stderr, "cannot read %s\n", cue ? argv[2] : argv[1]);
        return 2;
    }
    const AudibleSpan expected = audibleSpan(*cue);
    const AudibleSpan heard = audibleSpan(*recording);
    const double difference = heard.seconds() - expected.seconds();
    std::printf("file %4.0f ms, recorded %4.0f ms (difference %+4.0f ms, recorded peak %.2f)\n",
                1000.0 * expected.seconds(), 1000.0 * heard.seconds(), 1000.0 * difference,
                heard.peak);
    if (heard.peak < silentBelow) {
        std::printf("the recording is silent\n");
        return 1;
    }
    return std::abs(difference) <= toleranceSeconds ? 0 : 1;
}
