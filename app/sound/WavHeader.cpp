#include "WavHeader.h"

#include <QFile>

#include <algorithm>

namespace numerillo {

namespace {

constexpr quint16 formatPcm = 1;
constexpr quint16 formatExtensible = 0xFFFE;

// Chunks are looked for only this far: our files have the 44-byte canonical header,
// other tools' files may put a LIST chunk or two before the data.
constexpr int maxChunks = 16;

constexpr int maxChannels = 8;
constexpr int minRate = 8000;
constexpr int maxRate = 192000;

// Byte by byte, little-endian; callers have checked the length.
quint32 octetto(const QByteArray &bytes, int at) { return static_cast<quint8>(bytes.at(at)); }

quint16 u16(const QByteArray &bytes, int at) {
    return static_cast<quint16>(octetto(bytes, at) | octetto(bytes, at + 1) << 8);
}

quint32 u32(const QByteArray &bytes, int at) {
    return u16(bytes, at) | quint32{u16(bytes, at + 2)} << 16;
}

} // namespace

std::chrono::milliseconds WavHeader::duration() const {
    const qint64 bytesPerSecond = qint64{sampleRate} * channels * (bitsPerSample / 8);
    return std::chrono::milliseconds(bytesPerSecond > 0 ? dataBytes * 1000 / bytesPerSecond : 0);
}

std::optional<WavHeader> readWavHeader(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;

    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<WavHeader> header;
    for (int chunk = 0; chunk < maxChunks; ++chunk) {
        const QByteArray chunkHeader = file.read(8);
        if (chunkHeader.size() != 8)
            return std::nullopt;
        const QByteArray id = chunkHeader.left(4);
        const qint64 size = u32(chunkHeader, 4);

        if (id == "fmt ") {
            if (size < 16)
                return std::nullopt;
            const QByteArray fmt = file.read(size);
            if (fmt.size() != size)
                return std::nullopt;
            const quint16 format = u16(fmt, 0);
            if (format != formatPcm && format != formatExtensible)
                return std::nullopt;
            header = WavHeader{u16(fmt, 2), static_cast<int>(u32(fmt, 4)), u16(fmt, 14), 0};
            // Beyond these no sound of ours goes, and Qt 6.4's FFmpeg backend crashes
            // on some of them (hundreds of channels).
            if (header->channels < 1 || header->channels > maxChannels ||
                header->sampleRate < minRate || header->sampleRate > maxRate ||
                header->bitsPerSample < 8 || header->bitsPerSample > 32 ||
                header->bitsPerSample % 8 != 0)
                return std::nullopt;
        } else if (id == "data") {
            if (!header)
                return std::nullopt;
            // A header may overstate the data (a file cut short): trust what is there.
            header->dataBytes = std::min(size, file.size() - file.pos());
            return header->dataBytes > 0 ? header : std::nullopt;
        } else if (!file.skip(size + (size % 2))) { // chunks are padded to even sizes
            return std::nullopt;
        }
        if (size % 2 != 0 && id == "fmt ")
            file.skip(1);
    }
    return std::nullopt;
}

} // namespace numerillo
