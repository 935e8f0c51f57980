/*
 * Builds WAV files in memory, field by field, and writes them to disk in one go: a tone, a
 * well-formed file with an unknown sub-format, and plain text. The append helpers add
 * little-endian numbers at the end of the buffer, so the order of the calls is the layout of the
 * header. All three writers finish through writeAll, which replaces any file at the path, and pass
 * on its result.
 */
#include "TestWav.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace numerillo::testwav {

namespace {

void append16(QByteArray &bytes, quint16 value) {
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void append32(QByteArray &bytes, quint32 value) {
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

bool writeTone(const QString &path, std::chrono::milliseconds length, Layout layout) {
    const quint32 rate = layout.sampleRate;
    const quint32 frameBytes = 2u * layout.channels;
    // Multiplying before dividing keeps short lengths exact: 100 ms at 44100 Hz is 4410 frames.
    const auto frames = static_cast<quint32>(length.count() * rate / 1000);
    const quint32 dataBytes = frameBytes * frames;

    QByteArray bytes;
    bytes.append("RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data header make 36. The 4410 mono frames above give 36 + 8820 = 8856.
    append32(bytes, 36 + dataBytes);
    bytes.append("WAVEfmt ");
    append32(bytes, 16);
    append16(bytes, layout.formatTag);
    append16(bytes, layout.channels);
    append32(bytes, rate);
    append32(bytes, frameBytes * rate);
    append16(bytes, static_cast<quint16>(frameBytes));
    append16(bytes, 16);
    bytes.append("data");
    append32(bytes, dataBytes);
    const double fade = 0.005 * rate; // no clicks at either end
    for (quint32 i = 0; i < frames; ++i) {
        // Rises from zero at the first frame and falls back to zero at the last, each over 5 ms,
        // which is 220.5 frames at 44100 Hz. The unsigned subtraction can't wrap, as i stays below
        // frames.
        const double edge = std::min({1.0, i / fade, (frames - 1 - i) / fade});
        const double sample = 0.5 * edge * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate);
        for (quint16 c = 0; c < layout.channels; ++c)
            append16(bytes,
                     static_cast<quint16>(static_cast<qint16>(std::lround(sample * 32767.0))));
    }
    return writeAll(path, bytes);
}

bool writeUndecodable(const QString &path) {
    // WAVE_FORMAT_EXTENSIBLE naming PCM (format code 1) but not with the standard
    // sub-format GUID: sane enough to pass the player's check, no decoder knows it.
    QByteArray fmt;
    append16(fmt, 0xFFFE);
    append16(fmt, 1);                                // mono
    append32(fmt, 44100);                            // Hz
    append32(fmt, 88200);                            // bytes a second
    append16(fmt, 2);                                // bytes a frame
    append16(fmt, 16);                               // bits
    append16(fmt, 22);                               // extension size
    append16(fmt, 16);                               // valid bits
    append32(fmt, 4);                                // front centre
    append16(fmt, 1);                                // PCM...
    // With the two bytes before it this fills the 16-byte GUID and brings the fmt body to 40
    // bytes: 16 basic, 2 for the extension size and 22 of extension.
    fmt.append(14, '\x5a');                          // ...in a GUID of nobody's
    const QByteArray data(2 * 44100 * 3 / 10, '\0'); // 0.3 s of silence

    QByteArray bytes("RIFF");
    // Here that is 4 + 8 + 40 + 8 + 26460 = 26520. Taking the sizes from the buffers keeps the
    // header true if either one changes.
    append32(bytes, quint32(4 + 8 + fmt.size() + 8 + data.size()));
    bytes.append("WAVEfmt ");
    append32(bytes, quint32(fmt.size()));
    bytes.append(fmt);
    bytes.append("data");
    append32(bytes, quint32(data.size()));
    bytes.append(data);
    return writeAll(path, bytes);
}

bool writeGarbage(const QString &path) {
    return writeAll(
        path,
        QByteArray("this is not a sound file, just some text standing in for one.\n").repeated(20));
}

} // namespace numerillo::testwav
