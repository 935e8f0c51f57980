// Writes the game's seven sound cues into the folder named on the command line.
// The output is reproducible: rerunning it gives the same files.
#include "Cues.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using numerillo::synth::Signal;

void describe(const std::string &name, const Signal &signal) {
    double peak = 0.0;
    for (const double s : signal)
        peak = std::max(peak, std::abs(s));
    // "Audible" as the recording test measures it: above 2% of the peak.
    const auto loud = [peak](double s) {
        return std::abs(s) >= 0.02 * peak;
    };
    const auto first = std::find_if(signal.begin(), signal.end(), loud);
    const auto last = std::find_if(signal.rbegin(), signal.rend(), loud);
    const double rate = numerillo::synth::sampleRate;
    std::printf("%-15s %6.3f s  audible %.3f-%.3f s  peak %.2f dBFS\n", name.c_str(),
                static_cast<double>(signal.size()) / rate,
                static_cast<double>(first - signal.begin()) / rate,
                static_cast<double>(signal.rend() - last) / rate, 20.0 * std::log10(peak));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    namespace s = numerillo::synth;
    const std::pair<std::string, std::function<Signal()>> cues[] = {
        {"click.wav",
         [] {
             return s::click();
         }},
        {"movimento.wav",
         [] {
             return s::movimento();
         }},
        {"spalma.wav",
         [] {
             return s::spalma();
         }},
        {"esatto.wav",
         [] {
             return s::esatto();
         }},
        {"errore.wav",
         [] {
             return s::errore();
         }},
        {"drumroll.wav",
         [] {
             return s::drumroll();
         }},
        {"applauso.wav",
         [] {
             return s::applauso();
         }},
    };
    for (const auto &[name, make] : cues) {
        const Signal signal = make();
        if (!s::writeWav(folder / name, signal)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
            return 1;
        }
        describe(name, signal);
    }
    return 0;
}
