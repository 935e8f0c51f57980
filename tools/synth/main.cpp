// Writes the game's seven sound cues into the folder named on the command line.
// The output is reproducible: rerunning it gives the same files.
#include "Cues.h"
#include "Loudness.h"
#include "LoudnessPlan.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using numerillo::synth::Signal;

// Scales the cue to its planned loudness. False if that would push its true peak
// over the limit: then the recipe, or the plan, must change.
bool level(const std::string &name, Signal &signal) {
    namespace s = numerillo::synth;
    const auto plan = std::find_if(std::begin(s::loudnessPlan), std::end(s::loudnessPlan),
                                   [&](const s::CueLevel &cue) { return cue.file == name; });
    const auto before = s::measureLoudness(signal, s::sampleRate);
    if (plan == std::end(s::loudnessPlan) || !before) {
        std::fprintf(stderr, "%s: no planned loudness, or nothing to measure\n", name.c_str());
        return false;
    }
    const double gain = std::pow(10.0, (plan->lufs - before->integratedLufs) / 20.0);
    for (double &sample : signal)
        sample *= gain;
    const auto after = s::measureLoudness(signal, s::sampleRate);
    // A little room for the 16-bit rounding of the written file.
    if (!after || after->truePeakDbtp > s::maxTruePeakDbtp - 0.05) {
        std::fprintf(stderr, "%s: true peak %.2f dBTP at %.1f LUFS is too high\n", name.c_str(),
                     after ? after->truePeakDbtp : 0.0, plan->lufs);
        return false;
    }
    return true;
}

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
    const auto loudness = numerillo::synth::measureLoudness(signal, numerillo::synth::sampleRate);
    std::printf("%-15s %6.3f s  audible %.3f-%.3f s  peak %.2f dBFS  %.1f LUFS  %.2f dBTP\n",
                name.c_str(), static_cast<double>(signal.size()) / rate,
                static_cast<double>(first - signal.begin()) / rate,
                static_cast<double>(signal.rend() - last) / rate, 20.0 * std::log10(peak),
                loudness ? loudness->integratedLufs : 0.0, loudness ? loudness->truePeakDbtp : 0.0);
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
        Signal signal = make();
        if (!level(name, signal))
            return 1;
        if (!s::writeWav(folder / name, signal)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
            return 1;
        }
        describe(name, signal);
    }
    return 0;
}
