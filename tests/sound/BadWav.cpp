/*
 * Makes sound files that are broken or unusual in one chosen way, starting from the bytes of a
 * good cue. Most kinds are built in memory, either by overwriting header fields at fixed offsets
 * or by assembling chunks anew, and then written out. A folder, a pipe and a huge sparse file
 * cannot be given as bytes, so they are made directly on disk. Whatever was at the path is removed
 * first, both when placing a bad file and when putting the good one back.
 */
#include "BadWav.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace numerillo::badwav {

namespace {

// 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header; the samples start right
// after.
constexpr int headerBytes = 44;

void put16(QByteArray &bytes, int at, quint16 value) {
    qToLittleEndian(value, bytes.data() + at);
}

void put32(QByteArray &bytes, int at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

// The canonical header's fields: channels 22, rate 24, byte rate 28, block align 32,
// bits 34, data size 40.
QByteArray withFormat(QByteArray cue, quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    // Byte rate and block align follow from the other fields, so they agree with them: 300
    // channels of 16 bits give an align of 600 and, at 44100 Hz, 26460000 bytes a second.
    const quint16 align = static_cast<quint16>(channels * bits / 8);
    put16(cue, 20, tag);
    put16(cue, 22, channels);
    put32(cue, 24, rate);
    put32(cue, 28, rate * align);
    put16(cue, 32, align);
    put16(cue, 34, bits);
    return cue;
}

// Adds no pad byte after an odd body; a caller that wants one appends it.
QByteArray chunk(const char *id, const QByteArray &body) {
    QByteArray bytes(id, 4);
    bytes.append(4, '\0');
    put32(bytes, 4, static_cast<quint32>(body.size()));
    return bytes + body;
}

QByteArray riff(const QByteArray &chunks) {
    QByteArray bytes = "RIFF" + QByteArray(4, '\0') + "WAVE" + chunks;
    // The RIFF size leaves out its own first 8 bytes, the tag and the size field.
    put32(bytes, 4, static_cast<quint32>(bytes.size() - 8));
    return bytes;
}

bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Takes away whatever is at `path`, file or folder or pipe.
bool clear(const QString &path) {
    // A link to a folder is removed as a link, so the folder it points to keeps its contents.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    // exists() follows links and is false for a dangling one, hence the second test.
    return !info.exists() && !info.isSymLink() ? true : QFile::remove(path);
}

} // namespace

const std::vector<Case> &allKinds() {
    static const std::vector<Case> kinds = {
        {Kind::CutInHeader, "cut in the header"},
        {Kind::CutInData, "cut in the data"},
        {Kind::Empty, "empty"},
        {Kind::Folder, "a folder"},
        {Kind::Pipe, "a named pipe"},
        {Kind::Enormous, "enormous (sparse 4 GiB)"},
        {Kind::HugeDataSize, "data size of 4 GiB"},
        {Kind::RiffPastEnd, "RIFF size past the end"},
        {Kind::TooLong, "70 s long"},
        {Kind::NoChannels, "0 channels"},
        {Kind::ThreeHundredChannels, "300 channels"},
        {Kind::ZeroHz, "0 Hz"},
        {Kind::EightBit, "8-bit"},
        {Kind::TwentyFourBit, "24-bit"},
        {Kind::ThirtyTwoBit, "32-bit"},
        {Kind::Float, "float"},
        {Kind::OddChunkUnpadded, "odd chunk without its pad byte"},
        {Kind::OddDataSize, "odd data size"},
        {Kind::DataBeforeFmt, "data before fmt"},
        {Kind::NoData, "no data chunk"},
        {Kind::NotAWav, "not a WAV"},
    };
    return kinds;
}

// Expects a cue with the canonical 44-byte header. Returns nullopt for the kinds that place() has
// to make on disk.
std::optional<QByteArray> bytes(const QByteArray &cue, Kind kind) {
    const QByteArray fmt = cue.mid(20, 16);
    const QByteArray data = cue.mid(headerBytes);
    switch (kind) {
    case Kind::CutInHeader:
        return cue.left(30);
    case Kind::CutInData:
        // The header still announces the full data size, twice what follows it.
        return cue.left(headerBytes + (data.size() / 2));
    case Kind::Empty:
        return QByteArray();
    case Kind::Folder:
    case Kind::Pipe:
    case Kind::Enormous:
        return std::nullopt;
    case Kind::HugeDataSize: {
        QByteArray bytes = cue;
        put32(bytes, 40, 0xFFFFFFF0u);
        return bytes;
    }
    case Kind::RiffPastEnd: {
        QByteArray bytes = cue;
        put32(bytes, 4, 0x7FFFFFF0u);
        return bytes;
    }
    case Kind::TooLong: {
        // 70 s of quiet sound at 8000 Hz: a little over a megabyte.
        QByteArray samples(70 * 8000 * 2, '\0');
        // A ramp that climbs by 16 from 0 to 1008 and starts over every 64 samples.
        for (int i = 0; i < samples.size(); i += 2)
            put16(samples, i, static_cast<quint16>((i / 2) % 64 * 16));
        // The fixed offsets of withFormat hold here because the fmt chunk comes first in the
        // rebuilt file.
        return withFormat(riff(chunk("fmt ", fmt) + chunk("data", samples)), 1, 1, 8000, 16);
    }
    case Kind::NoChannels:
        return withFormat(cue, 1, 0, 44100, 16);
    case Kind::ThreeHundredChannels:
        return withFormat(cue, 1, 300, 44100, 16);
    case Kind::ZeroHz:
        return withFormat(cue, 1, 1, 0, 16);
    case Kind::EightBit:
        return withFormat(cue, 1, 1, 44100, 8);
    // Whole frames of the new size, so the sample size is all that is wrong.
    case Kind::TwentyFourBit:
        // With 100 bytes of data, 99 are kept: 33 frames of 3 bytes.
        return withFormat(riff(chunk("fmt ", fmt) + chunk("data", data.left(data.size() / 3 * 3))),
                          1, 1, 44100, 24);
    case Kind::ThirtyTwoBit:
        return withFormat(riff(chunk("fmt ", fmt) + chunk("data", data.left(data.size() / 4 * 4))),
                          1, 1, 44100, 32);
    // Format tag 3 means IEEE float; the sample bytes are the cue's own, merely declared as
    // floats.
    case Kind::Float:
        return withFormat(riff(chunk("fmt ", fmt) + chunk("data", data.left(data.size() / 4 * 4))),
                          3, 1, 44100, 32);
    case Kind::OddChunkUnpadded:
        // The 3-byte body ends at offset 47, where "data" starts at once; a reader that skips a
        // pad byte looks for it at 48.
        return riff(chunk("fmt ", fmt) + chunk("junk", "odd") + chunk("data", data));
    case Kind::OddDataSize:
        // The first extra byte is counted in the data size and makes an even length odd; the
        // second is the pad, counted only in the RIFF size.
        return riff(chunk("fmt ", fmt) + chunk("data", data + QByteArray(1, '\0')) +
                    QByteArray(1, '\0'));
    case Kind::DataBeforeFmt:
        return riff(chunk("data", data) + chunk("fmt ", fmt));
    case Kind::NoData:
        return riff(chunk("fmt ", fmt) + chunk("LIST", QByteArray("INFO")));
    case Kind::NotAWav:
        return QByteArray("Questo non e' un suono, e' solo testo al posto di uno.\n").repeated(40);
    }
    return std::nullopt;
}

bool place(const QString &path, const QByteArray &cue, Kind kind) {
    if (!clear(path))
        return false;
    switch (kind) {
    case Kind::Folder:
        return QDir().mkpath(path);
    case Kind::Pipe:
#ifdef Q_OS_UNIX
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
        return false;
#endif
    case Kind::Enormous: {
        QFile file(path);
        // The 64-bit operand is needed because 4 << 30 does not fit in an int.
        return file.open(QIODevice::WriteOnly) &&
               file.write(cue.left(headerBytes)) == headerBytes &&
               file.resize(qint64{4} << 30); // a hole: no disk is used
    }
    default:
        // Dereferencing relies on the cases above taking every kind for which bytes() has no
        // value; a new kind of that sort needs its own case.
        return writeAll(path, *bytes(cue, kind));
    }
}

// Clearing first matters: a folder cannot be opened for writing, and opening a pipe would wait for
// a reader.
bool putBack(const QString &path, const QByteArray &cue) {
    return clear(path) && writeAll(path, cue);
}

} // namespace numerillo::badwav
