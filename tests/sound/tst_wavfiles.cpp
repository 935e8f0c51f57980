// The shipped cues are files any player takes, never clipped, with room under full
// scale, starting and ending in silence so they make no click. How loud each one is
// (they differ by plan) is tst_loudness's to check.
#include "PcmFile.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>

class TestWavFiles : public QObject {
    Q_OBJECT

private slots:
    void isCanonicalMonoPcm_data();
    void isCanonicalMonoPcm();
    void levelAndEdges_data();
    void levelAndEdges();

private:
    static QByteArray load(const QString &name);
};

namespace {

constexpr int headerBytes = 44;

quint16 u16(const QByteArray &bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

qint16 sampleAt(const QByteArray &bytes, qsizetype index) {
    return qFromLittleEndian<qint16>(bytes.constData() + headerBytes + 2 * index);
}

void addCueRows() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("shortest");
    QTest::addColumn<double>("longest");
    // Cues heard while playing must not hold the game up.
    for (const char *ui : {"click", "movimento", "spalma", "esatto", "errore"})
        QTest::newRow(ui) << QString::fromLatin1(ui) + ".wav" << 0.03 << 0.2999;
    QTest::newRow("drumroll") << QStringLiteral("drumroll.wav") << 1.8 << 2.6;
    QTest::newRow("applauso") << QStringLiteral("applauso.wav") << 2.6 << 3.6;
}

} // namespace

QByteArray TestWavFiles::load(const QString &name) {
    QFile file(QStringLiteral(NUMERILLO_SOUNDS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestWavFiles::isCanonicalMonoPcm_data() {
    addCueRows();
}

void TestWavFiles::isCanonicalMonoPcm() {
    QFETCH(QString, name);
    QFETCH(double, shortest);
    QFETCH(double, longest);

    const QByteArray bytes = load(name);
    QVERIFY2(bytes.size() > headerBytes, qPrintable(name + " is missing or empty"));
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(u32(bytes, 4), quint32(bytes.size() - 8));
    QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(bytes, 16), 16u);        // plain PCM fmt chunk
    QCOMPARE(u16(bytes, 20), quint16(1)); // PCM
    QCOMPARE(u16(bytes, 22), quint16(1)); // mono
    QCOMPARE(u32(bytes, 24), 44100u);
    QCOMPARE(u32(bytes, 28), 44100u * 2); // bytes per second
    QCOMPARE(u16(bytes, 32), quint16(2)); // bytes per frame
    QCOMPARE(u16(bytes, 34), quint16(16));
    QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
    QCOMPARE(u32(bytes, 40), quint32(bytes.size() - headerBytes));

    const double seconds = (bytes.size() - headerBytes) / 2 / 44100.0;
    QVERIFY2(seconds >= shortest && seconds <= longest,
             qPrintable(QStringLiteral("%1 lasts %2 s").arg(name).arg(seconds)));
}

void TestWavFiles::levelAndEdges_data() {
    addCueRows();
}

void TestWavFiles::levelAndEdges() {
    QFETCH(QString, name);

    const QByteArray bytes = load(name);
    QVERIFY(bytes.size() > headerBytes + 4);
    const qsizetype count = (bytes.size() - headerBytes) / 2;

    int peak = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int sample = sampleAt(bytes, i);
        QVERIFY2(sample > -32768 && sample < 32767,
                 qPrintable(QStringLiteral("clipped at sample %1").arg(i)));
        peak = std::max(peak, std::abs(sample));
    }
    // At most -1 dBFS (the true peak, between samples, is tst_loudness's); and far
    // above the 16-bit noise floor, or the cue would be all rounding noise.
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    QVERIFY2(peakDb >= -30.0 && peakDb <= -1.0,
             qPrintable(QStringLiteral("peak %1 dBFS").arg(peakDb)));

    // Starting or stopping away from zero makes a speaker click.
    const int nearZero = 33; // 0.1% of full scale
    QVERIFY2(std::abs(sampleAt(bytes, 0)) <= nearZero, "first sample");
    QVERIFY2(std::abs(sampleAt(bytes, count - 1)) <= nearZero, "last sample");

    // Sound from the first milliseconds to the last ones, no silent lead-in or tail:
    // that is what lets a recording show whether a cue was played whole.
    const auto pcm = numerillo::soundcheck::readPcmLevels(
        QStringLiteral(NUMERILLO_SOUNDS_DIR "/").append(name).toStdString());
    QVERIFY(pcm);
    const auto span =
        numerillo::soundcheck::audibleSpan(*pcm, numerillo::soundcheck::audibleFraction);
    const double seconds = static_cast<double>(count) / 44100.0;
    QVERIFY2(span.startSeconds <= 0.005,
             qPrintable(QStringLiteral("heard from %1 s").arg(span.startSeconds)));
    QVERIFY2(
        span.endSeconds >= seconds - 0.025,
        qPrintable(QStringLiteral("heard until %1 s of %2 s").arg(span.endSeconds).arg(seconds)));
}

QTEST_APPLESS_MAIN(TestWavFiles)

#include "tst_wavfiles.moc"
