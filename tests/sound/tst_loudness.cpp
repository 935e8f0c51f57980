// The shipped cues keep to the loudness plan (tools/synth/LoudnessPlan.h), measured
// as perceived loudness: BS.1770 integrated loudness through libebur128, each cue
// followed by a second of silence, and true peak.
#include "Loudness.h"
#include "LoudnessPlan.h"
#include "sound/WavCheck.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace synth = numerillo::synth;

// Measures every cue of the plan once, in initTestCase, and lets the tests compare the stored
// figures. Qt Test runs no test function if initTestCase fails, so the tests can count on a
// complete table.
class TestLoudness : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cueMeetsItsTarget_data();
    void cueMeetsItsTarget();
    void cuesStandInThePlannedOrder();

private:
    // Keyed by file name exactly as the plan spells it; at() throws for a name that the plan
    // doesn't list.
    std::map<std::string, synth::Loudness> measured_;
};

namespace {

struct Samples {
    std::vector<double> values;
    int rate = 0;
};

// The cue's samples in [-1, 1); nothing if it is not a mono 16-bit file the player takes.
std::optional<Samples> load(std::string_view name) {
    QFile file(QStringLiteral(NUMERILLO_SOUNDS_DIR "/") +
               QString::fromUtf8(name.data(), name.size()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Points into bytes, which must stay alive and unchanged until the samples are copied out
    // below.
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    numerillo::wav::MemorySource source({data, static_cast<std::size_t>(bytes.size())});
    const auto format = numerillo::wav::check(source);
    if (!format || format->channels != 1)
        return std::nullopt;
    Samples samples;
    samples.rate = format->sampleRate;
    // Asking for at + 1 inside the data leaves out an odd last byte: with data at 44 and 5 bytes
    // long, samples are read at 44 and 46, not at 48. The low byte comes first, and the 16-bit
    // cast turns FF FF into -1.
    for (std::uint64_t at = format->dataOffset; at + 1 < format->dataOffset + format->dataBytes;
         at += 2)
        samples.values.push_back(static_cast<std::int16_t>(data[at] | data[at + 1] << 8) / 32768.0);
    return samples;
}

} // namespace

void TestLoudness::initTestCase() {
    for (const synth::CueLevel &cue : synth::loudnessPlan) {
        const auto samples = load(cue.file);
        // The name is handed on as a C string here and in the messages below, so the plan's names
        // must end in a zero byte, as string literals do.
        QVERIFY2(samples, cue.file.data());
        const auto loudness = synth::measureLoudness(samples->values, samples->rate);
        QVERIFY2(loudness, cue.file.data());
        qInfo("%-14s %6.2f LUFS (planned %.1f)  true peak %6.2f dBTP", cue.file.data(),
              loudness->integratedLufs, cue.lufs, loudness->truePeakDbtp);
        measured_[std::string(cue.file)] = *loudness;

        // Full scale either way means the cue was clipped when it was written.
        const auto [low, high] =
            std::minmax_element(samples->values.begin(), samples->values.end());
        // The two bounds differ because 16-bit samples reach -32768 but no higher than 32767.
        QVERIFY2(*low > -1.0 && *high < 32767.0 / 32768.0, cue.file.data());
    }
}

// The rows come from the plan itself, so a cue added there is tested without a change here.
void TestLoudness::cueMeetsItsTarget_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("planned");
    for (const synth::CueLevel &cue : synth::loudnessPlan)
        QTest::newRow(cue.file.data())
            << QString::fromUtf8(cue.file.data(), cue.file.size()) << cue.lufs;
}

void TestLoudness::cueMeetsItsTarget() {
    QFETCH(QString, file);
    QFETCH(double, planned);
    const synth::Loudness &loudness = measured_.at(file.toStdString());
    // The tolerance counts in both directions: a cue that is too quiet fails like one that is too
    // loud. The true peak below has an upper limit alone.
    QVERIFY2(std::abs(loudness.integratedLufs - planned) <= synth::plannedToleranceLu,
             qPrintable(QStringLiteral("%1 LUFS").arg(loudness.integratedLufs)));
    QVERIFY2(loudness.truePeakDbtp <= synth::maxTruePeakDbtp,
             qPrintable(QStringLiteral("%1 dBTP").arg(loudness.truePeakDbtp)));
}

// Compares the cues with one another, which the separate targets don't do: two cues can each be
// within tolerance and still drift apart. LUFS values are negative for ordinary sound and nearer
// zero is louder, so if the hover blip measures -30, the others must reach at least -27.
void TestLoudness::cuesStandInThePlannedOrder() {
    const auto lufs = [this](const char *file) {
        return measured_.at(file).integratedLufs;
    };
    const std::vector<const char *> everyday = {"click.wav", "spalma.wav", "errore.wav"};
    const std::vector<const char *> rewards = {"esatto.wav", "drumroll.wav", "applauso.wav"};
    // Gives the quietest and the loudest figure of a group. The list must not be empty, since both
    // iterators are dereferenced.
    const auto span = [&](const std::vector<const char *> &files) {
        const auto [low, high] = std::minmax_element(
            files.begin(), files.end(), [&](auto a, auto b) { return lufs(a) < lufs(b); });
        return std::pair{lufs(*low), lufs(*high)};
    };

    // The hover blip, heard most often, at least 3 LU under every other cue.
    for (const synth::CueLevel &cue : synth::loudnessPlan)
        if (cue.file != "movimento.wav")
            QVERIFY2(lufs("movimento.wav") <=
                         measured_.at(std::string(cue.file)).integratedLufs - 3.0,
                     cue.file.data());

    const auto [everydayLow, everydayHigh] = span(everyday);
    // Bounds the whole group at once: figures of -23, -22 and -21.5 spread over 1.5 LU and pass.
    QVERIFY2(everydayHigh - everydayLow <= 2.0, "click, swoosh and wrong drop drift apart");
    QVERIFY2(lufs("errore.wav") <= lufs("esatto.wav"), "a wrong drop is louder than a right one");

    const auto [rewardLow, rewardHigh] = span(rewards);
    QVERIFY2(rewardHigh - rewardLow <= 2.0, "the rewards drift apart");
    // Sets the quietest reward against the loudest everyday cue, so the two groups may meet but
    // not overlap.
    QVERIFY2(rewardLow >= everydayHigh, "a reward is quieter than an everyday cue");
}

// No application object is needed: the test reads files and calculates, without events or windows.
QTEST_APPLESS_MAIN(TestLoudness)

#include "tst_loudness.moc"
