// Reads and checks the header of a WAV file that anyone may have replaced: decides
// whether the file is a cue the player may hand to the multimedia backend. Plain C++,
// no Qt, so that it can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace numerillo::wav {

// Where the bytes come from: a file for the game, memory for the tests and the fuzzer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Copies up to out.size() bytes from `offset`; returns how many it copied.
    virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    std::span<const std::uint8_t> bytes_;
};

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::uint64_t dataOffset = 0; // where the samples start
    std::uint64_t dataBytes = 0;  // whole frames, all inside the file
};

// What the player accepts. A cue is a few seconds of 16-bit PCM, mono or stereo:
// anything else is refused before the backend sees it (Qt 6.4's FFmpeg backend crashes
// on hundreds of channels, and a long file would hold a synchronous cue for as long).
inline constexpr int maxChannels = 2;
inline constexpr int minRate = 8000;
inline constexpr int maxRate = 192000;
inline constexpr int bits = 16;
inline constexpr std::uint64_t maxDurationMs = 10'000;
// Checked first, from the file system alone: no cue of ten seconds is this big.
inline constexpr std::uint64_t maxFileBytes = 16u << 20;
// Chunks are looked for only this far: our files have the 44-byte canonical header,
// other tools' files may put a LIST chunk or two before the data.
inline constexpr int maxChunks = 16;

// The format and the data of the file, or nothing if it is not a cue the player takes.
// Reads the headers only, never the samples, and at most a few hundred bytes.
std::optional<Format> check(ByteSource &source);

std::uint64_t durationMs(const Format &format);

} // namespace numerillo::wav
