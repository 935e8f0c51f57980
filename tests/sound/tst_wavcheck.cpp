// What the WAV check lets through to the multimedia backend, and what it refuses:
// every way BadWav.h knows to spoil a cue, and the good files other tools write.
#include "BadWav.h"
#include "sound/WavCheck.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

namespace wav = numerillo::wav;
namespace badwav = numerillo::badwav;

// Builds WAV files byte by byte in memory and runs them through wav::check, which answers with a
// Format or with nothing. The helpers nest: pcmFmt or extensibleFmt makes a fmt body, chunk wraps
// a body with its id and size, and riff wraps the chunks into a file. The data functions turn
// these into rows and the matching tests judge one row at a time. The cue kept in click_ is loaded
// before any row is built, because the spoiled files are made from it. Limits are tested in pairs,
// the last value accepted and the first refused, so a moved limit needs both rows looked at.
Q_DECLARE_METATYPE(std::optional<wav::Format>)

class TestWavCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shippedCuesPass_data();
    void shippedCuesPass();
    void goodFilesPass_data();
    void goodFilesPass();
    void badFilesAreRefused_data();
    void badFilesAreRefused();
    void enormousFileIsRefusedUnread();

private:
    QByteArray click_;
};

namespace {

// A file that can't be opened comes back as an empty array, so callers have to check the size or
// the result themselves.
QByteArray load(const QString &name) {
    QFile file(QStringLiteral(NUMERILLO_SOUNDS_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The source gets a pointer and a length taken from bytes; being local, it is gone before the
// caller's array can be.
std::optional<wav::Format> check(const QByteArray &bytes) {
    wav::MemorySource source(
        {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
    return wav::check(source);
}

QByteArray le16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The size field leaves out the pad byte: a body of "odd" is written as size 3 followed by 4
// bytes. The id must have at least four characters, hence the space in "fmt ".
QByteArray chunk(const char *id, const QByteArray &body) {
    return QByteArray(id, 4) + le32(quint32(body.size())) + body +
           (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// The size counts "WAVE" and the chunks but not the first 8 bytes: the 444-byte canonical file
// says 436.
QByteArray riff(const QByteArray &chunks) {
    return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

// A plain PCM fmt chunk's body.
QByteArray pcmFmt(quint16 channels, quint32 rate, quint16 tag = 1) {
    // Two bytes a sample, so stereo at 8000 Hz gives an align of 4 and 32000 bytes a second.
    const quint16 align = quint16(2 * channels);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(16);
}

// WAVE_FORMAT_EXTENSIBLE: cbSize 22, valid bits, channel mask, sub-format GUID.
QByteArray extensibleFmt(quint16 subFormat, quint16 validBits = 16) {
    return pcmFmt(1, 44100, 0xFFFE) + le16(22) + le16(validBits) + le32(4) + le16(subFormat) +
           QByteArray::fromHex("000000001000800000aa00389b71");
}

// 200 mono frames or 100 stereo ones, and an even size, so the data chunk gets no pad byte.
const QByteArray samples = QByteArray(400, '\x10');

} // namespace

void TestWavCheck::initTestCase() {
    click_ = load(QStringLiteral("click.wav"));
    // Stops the run if the cue is missing or has nothing after a 44-byte header, before the bad
    // files are made from it.
    QVERIFY(click_.size() > 44);
}

void TestWavCheck::shippedCuesPass_data() {
    QTest::addColumn<QString>("name");
    for (const char *cue :
         {"click", "movimento", "spalma", "esatto", "errore", "drumroll", "applauso"})
        QTest::newRow(cue) << QString::fromLatin1(cue) + ".wav";
}

void TestWavCheck::shippedCuesPass() {
    QFETCH(QString, name);
    const QByteArray bytes = load(name);
    const auto format = check(bytes);
    QVERIFY(format);
    QCOMPARE(format->channels, 1);
    QCOMPARE(format->sampleRate, 44100);
    QCOMPARE(format->dataOffset, 44u);
    // The samples run to the very end of the file, with no chunk after them.
    QCOMPARE(format->dataBytes, quint64(bytes.size() - 44));
}

void TestWavCheck::goodFilesPass_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("channels");
    QTest::addColumn<quint64>("dataOffset");
    QTest::addColumn<quint64>("dataBytes");

    const QByteArray data = chunk("data", samples);
    // Held as quint64 because a row's values must have exactly the type of their column; the
    // offsets are written with ull for the same reason.
    const quint64 n = samples.size();
    QTest::newRow("canonical") << riff(chunk("fmt ", pcmFmt(1, 44100)) + data) << 1 << 44ull << n;
    QTest::newRow("stereo, 8000 Hz")
        << riff(chunk("fmt ", pcmFmt(2, 8000)) + data) << 2 << 44ull << n;
    QTest::newRow("extensible PCM")
        << riff(chunk("fmt ", extensibleFmt(1)) + data) << 1 << 68ull << n;
    QTest::newRow("fmt with cbSize 0")
        << riff(chunk("fmt ", pcmFmt(1, 44100) + le16(0)) + data) << 1 << 46ull << n;
    QTest::newRow("LIST first") << riff(chunk("LIST", "INFOISFT") +
                                        chunk("fmt ", pcmFmt(1, 44100)) + data)
                                << 1 << 60ull << n;
    // Padded to an even size as RIFF wants: the data is found after the pad byte.
    QTest::newRow("odd chunk, padded")
        << riff(chunk("fmt ", pcmFmt(1, 44100)) + chunk("junk", "odd") + data) << 1 << 56ull << n;
    QTest::newRow("trailing bytes past RIFF")
        << riff(chunk("fmt ", pcmFmt(1, 44100)) + data) + "ID3 tag" << 1 << 44ull << n;

    // Each limit exactly: the last value the player takes.
    QTest::newRow("192 kHz") << riff(chunk("fmt ", pcmFmt(1, 192000)) + data) << 1 << 44ull << n;
    QByteArray chunksUpToLimit;
    // With fmt before and data after, the file has exactly maxChunks chunks. Each filler is 12
    // bytes, 8 of header and 4 of body, which gives the offset expected below.
    for (int i = 0; i < wav::maxChunks - 2; ++i)
        chunksUpToLimit += chunk("LIST", "INFO");
    QTest::newRow("data as the last chunk looked at")
        << riff(chunk("fmt ", pcmFmt(1, 44100)) + chunksUpToLimit + data) << 1
        << 44ull + 12ull * (wav::maxChunks - 2) << n;
    // 8000 Hz mono: 16 bytes a millisecond.
    const QByteArray tenSeconds(16 * int(wav::maxDurationMs), '\x10');
    QTest::newRow("10 seconds") << riff(chunk("fmt ", pcmFmt(1, 8000)) + chunk("data", tenSeconds))
                                << 1 << 44ull << quint64(tenSeconds.size());
    const QByteArray small = riff(chunk("fmt ", pcmFmt(1, 44100)) + data);
    // The filler lies past the size RIFF declares, so only the file's length reaches the limit.
    QTest::newRow("16 MiB file") << small + QByteArray(qsizetype(wav::maxFileBytes) - small.size(),
                                                       '\0')
                                 << 1 << 44ull << n;
}

void TestWavCheck::goodFilesPass() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, channels);
    QFETCH(quint64, dataOffset);
    QFETCH(quint64, dataBytes);
    const auto format = check(bytes);
    // Returns from the test when there is no format, before the lines below dereference it.
    QVERIFY(format);
    QCOMPARE(format->channels, channels);
    QCOMPARE(format->bitsPerSample, 16);
    QCOMPARE(format->dataOffset, dataOffset);
    QCOMPARE(format->dataBytes, dataBytes);
}

void TestWavCheck::badFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    for (const badwav::Case &bad : badwav::allKinds())
        if (const auto bytes = badwav::bytes(click_, bad.kind))
            QTest::newRow(bad.name) << *bytes;

    const QByteArray data = chunk("data", samples);
    QTest::newRow("extensible float") << riff(chunk("fmt ", extensibleFmt(3)) + data);
    QTest::newRow("extensible, 24 valid bits") << riff(chunk("fmt ", extensibleFmt(1, 24)) + data);
    QTest::newRow("extensible, short fmt") << riff(chunk("fmt ", pcmFmt(1, 44100, 0xFFFE)) + data);
    QTest::newRow("ADPCM") << riff(chunk("fmt ", pcmFmt(1, 44100, 2)) + data);
    // Offset 12 of the fmt body is the block align: 4 here, where 16-bit mono needs 2.
    QTest::newRow("block align lies")
        << riff(chunk("fmt ", pcmFmt(1, 44100).replace(12, 2, le16(4))) + data);
    // Cut to 14 bytes, the body loses its bits per sample, and the chunk's size agrees with the
    // cut.
    QTest::newRow("fmt too short") << riff(chunk("fmt ", pcmFmt(1, 44100).left(14)) + data);
    QTest::newRow("two fmt chunks")
        << riff(chunk("fmt ", pcmFmt(1, 44100)) + chunk("fmt ", pcmFmt(2, 44100)) + data);
    // Offset 4 of the chunk is its size field; the body itself stays whole.
    QTest::newRow("fmt size past the end")
        << riff(chunk("fmt ", pcmFmt(1, 44100)).replace(4, 4, le32(0x7FFFFFFF)) + data);
    QTest::newRow("7 kHz") << riff(chunk("fmt ", pcmFmt(1, 7000)) + data);
    QTest::newRow("empty data") << riff(chunk("fmt ", pcmFmt(1, 44100)) + chunk("data", {}));
    QTest::newRow("RF64") << "RF64" + riff(chunk("fmt ", pcmFmt(1, 44100)) + data).mid(4);
    QByteArray manyChunks;
    for (int i = 0; i < wav::maxChunks; ++i)
        manyChunks += chunk("LIST", "INFO");
    QTest::newRow("data after too many chunks")
        << riff(chunk("fmt ", pcmFmt(1, 44100)) + manyChunks + data);

    // Each limit one step beyond: the first value refused.
    QTest::newRow("192001 Hz") << riff(chunk("fmt ", pcmFmt(1, 192001)) + data);
    QTest::newRow("7999 Hz") << riff(chunk("fmt ", pcmFmt(1, 7999)) + data);
    // A frame is 6 bytes here, so 396 bytes make 66 whole frames and the channel count is the only
    // thing wrong; 400 would end inside a frame.
    QTest::newRow("3 channels") << riff(chunk("fmt ", pcmFmt(3, 44100)) +
                                        chunk("data", samples.left(396)));
    QByteArray chunksPastLimit;
    // One filler more than the good row has, which makes data chunk number maxChunks + 1.
    for (int i = 0; i < wav::maxChunks - 1; ++i)
        chunksPastLimit += chunk("LIST", "INFO");
    QTest::newRow("data one chunk past the last looked at")
        << riff(chunk("fmt ", pcmFmt(1, 44100)) + chunksPastLimit + data);
    const QByteArray tenSecondsAndOneMs(16 * int(wav::maxDurationMs + 1), '\x10');
    QTest::newRow("10.001 seconds")
        << riff(chunk("fmt ", pcmFmt(1, 8000)) + chunk("data", tenSecondsAndOneMs));
    const QByteArray small = riff(chunk("fmt ", pcmFmt(1, 44100)) + data);
    QTest::newRow("16 MiB and a byte")
        << small + QByteArray(qsizetype(wav::maxFileBytes) + 1 - small.size(), '\0');
}

void TestWavCheck::badFilesAreRefused() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!check(bytes));
}

void TestWavCheck::enormousFileIsRefusedUnread() {
    // A file far bigger than any cue is refused from its size alone.
    class Huge final : public wav::ByteSource {
    public:
        // The shift is done in 64 bits, since 4 GiB doesn't fit a 32-bit int.
        std::uint64_t size() const override { return std::uint64_t{4} << 30; }
        std::size_t readAt(std::uint64_t, std::span<std::uint8_t>) override {
            ++reads;
            return 0;
        }
        int reads = 0;
    } huge;
    QVERIFY(!wav::check(huge));
    // A refusal alone isn't enough: readAt gives no bytes, so a check that tried to read first
    // could refuse this file too.
    QCOMPARE(huge.reads, 0);
}

QTEST_APPLESS_MAIN(TestWavCheck)

#include "tst_wavcheck.moc"
