#include "WavCheck.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace numerillo::wav {

namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
constexpr std::size_t plainFmtBytes = 16;
constexpr std::size_t extensibleFmtBytes = 40;

std::uint16_t u16(const std::uint8_t *at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t u32(const std::uint8_t *at) {
    return u16(at) | std::uint32_t{u16(at + 2)} << 16;
}

bool tagIs(const std::uint8_t *at, const char (&tag)[5]) {
    return std::memcmp(at, tag, 4) == 0;
}

// The fields of a `fmt ` chunk we rely on; `bytes` holds `size` of them (at most 40).
std::optional<Format> readFmt(const std::uint8_t *bytes, std::uint64_t size) {
    if (size < plainFmtBytes)
        return std::nullopt;
    const std::uint16_t tag = u16(bytes);
    Format format;
    format.channels = u16(bytes + 2);
    const std::uint32_t rate = u32(bytes + 4);
    const std::uint16_t blockAlign = u16(bytes + 12);
    format.bitsPerSample = u16(bytes + 14);

    if (tag == formatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose first two
        // bytes are the format code. The rest of the GUID is the decoder's to judge.
        if (size < extensibleFmtBytes || u16(bytes + 16) < 22 || u16(bytes + 18) != bits ||
            u16(bytes + 24) != formatPcm)
            return std::nullopt;
    } else if (tag != formatPcm) {
        return std::nullopt;
    }
    if (format.channels < 1 || format.channels > maxChannels || rate < minRate || rate > maxRate ||
        format.bitsPerSample != bits || blockAlign != format.channels * (bits / 8))
        return std::nullopt;
    format.sampleRate = static_cast<int>(rate);
    return format;
}

} // namespace

std::size_t MemorySource::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset >= bytes_.size())
        return 0;
    const std::size_t count = std::min<std::uint64_t>(out.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
    return count;
}

std::uint64_t durationMs(const Format &format) {
    const std::uint64_t bytesPerSecond =
        std::uint64_t(format.sampleRate) * std::uint64_t(format.channels) * (bits / 8);
    return bytesPerSecond > 0 ? format.dataBytes * 1000 / bytesPerSecond : 0;
}

std::optional<Format> check(ByteSource &source) {
    const std::uint64_t fileSize = source.size();
    if (fileSize > maxFileBytes)
        return std::nullopt;

    std::array<std::uint8_t, 12> riff{};
    if (source.readAt(0, riff) != riff.size() || !tagIs(riff.data(), "RIFF") ||
        !tagIs(riff.data() + 8, "WAVE"))
        return std::nullopt;
    // Every size must fit in the file: one that points past its end is a file cut
    // short or a header that lies, and either way not what its maker meant.
    const std::uint64_t end = std::uint64_t{u32(riff.data() + 4)} + 8;
    if (end > fileSize)
        return std::nullopt;

    std::optional<Format> format;
    std::uint64_t at = riff.size();
    for (int chunk = 0; chunk < maxChunks; ++chunk) {
        std::array<std::uint8_t, 8> head{};
        if (source.readAt(at, head) != head.size())
            return std::nullopt;
        const std::uint64_t size = u32(head.data() + 4);
        const std::uint64_t body = at + head.size();

        if (tagIs(head.data(), "fmt ")) {
            if (format)
                return std::nullopt; // two formats: which one would the decoder take?
            std::array<std::uint8_t, extensibleFmtBytes> fmt{};
            const std::size_t wanted = std::min<std::uint64_t>(size, fmt.size());
            if (body + size > end || source.readAt(body, std::span(fmt).first(wanted)) != wanted)
                return std::nullopt;
            format = readFmt(fmt.data(), size);
            if (!format)
                return std::nullopt;
        } else if (tagIs(head.data(), "data")) {
            if (!format)
                return std::nullopt; // the decoder needs the format first
            const std::uint64_t frame = std::uint64_t(format->channels) * (bits / 8);
            if (size == 0 || size % frame != 0 || body + size > end)
                return std::nullopt;
            format->dataOffset = body;
            format->dataBytes = size;
            if (durationMs(*format) > maxDurationMs)
                return std::nullopt;
            return format;
        }
        // Chunks are padded to even sizes.
        at = body + size + size % 2;
        if (at > end)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace numerillo::wav
