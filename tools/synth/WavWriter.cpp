/*
 * Builds the whole file in memory, a 44-byte header and then 16-bit mono samples, and writes it in
 * one go.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace numerillo::synth {

namespace {

// WAV is little-endian whatever the machine is.
void putLittleEndian(std::string &bytes, std::uint32_t value, int byteCount) {
    // The lowest byte goes first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (int i = 0; i < byteCount; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

} // namespace

bool writeWav(const std::filesystem::path &path, const Signal &signal) {
    constexpr std::uint32_t channels = 1;
    constexpr std::uint32_t bitsPerSample = 16;
    constexpr std::uint32_t blockAlign = channels * bitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(signal.size() * blockAlign);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // This size leaves out the eight bytes of the tag and the size itself: 44 + dataBytes - 8.
    putLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4); // fmt chunk size
    putLittleEndian(bytes, 1, 2);  // PCM
    putLittleEndian(bytes, channels, 2);
    putLittleEndian(bytes, sampleRate, 4);
    putLittleEndian(bytes, sampleRate * blockAlign, 4);
    putLittleEndian(bytes, blockAlign, 2);
    putLittleEndian(bytes, bitsPerSample, 2);
    bytes += "data";
    putLittleEndian(bytes, dataBytes, 4);
    for (const double sample : signal) {
        // Without the clamp, a sample beyond full scale would wrap to the opposite sign. Scaling
        // by 32767 is symmetric, so -1.0 becomes -32767.
        const auto value =
            static_cast<std::int32_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
        // The unsigned conversion keeps the two's complement bits, so -1 is stored as FF FF.
        putLittleEndian(bytes, static_cast<std::uint32_t>(value), 2);
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the file could not be opened, the stream has already failed, the write does nothing and
    // the result is false.
    return static_cast<bool>(file);
}

} // namespace numerillo::synth
