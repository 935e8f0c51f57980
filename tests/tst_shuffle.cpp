// StrCasuUnico: every number of a range once, in random order, packed into right-aligned
// fields; the narrowing bounds, the draw cap and the reseeding at every call.
#include "Casuale.h"
#include "Fakes.h"
#include "StrCasuUnico.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <random>

using namespace numerillo;
using namespace numerillo::test;

namespace {

// A seeded generator that counts its draws and notes how many draws came before each reseed.
struct CasualeContato final : Casuale {
    std::mt19937_64 motore{2024};
    int estrazioni = 0;
    QList<int> estrazioniAlSeme;
    double fisso = -1; // when in [0, 1), every draw returns it
    void semeDaOrologio() override { estrazioniAlSeme << estrazioni; }
    double uniforme() override {
        ++estrazioni;
        if (fisso >= 0)
            return fisso;
        return static_cast<double>(motore() >> 11) * 0x1.0p-53;
    }
};

// The numbers held by `testo` read as fields of `larghezza` characters, each checked to be
// the number right-aligned with blanks on its left.
QList<int> campi(const QString &testo, int larghezza) {
    QList<int> numeri;
    for (int p = 0; p + larghezza <= testo.size(); p += larghezza) {
        const QString campo = testo.mid(p, larghezza);
        bool ok = false;
        const int n = campo.trimmed().toInt(&ok);
        if (!ok || campo != QString(larghezza - QString::number(n).size(), QLatin1Char(' ')) +
                                QString::number(n))
            return {};
        numeri << n;
    }
    return numeri;
}

QList<int> intervallo(int da, int a) {
    QList<int> n;
    for (int v = da; v <= a; ++v)
        n << v;
    return n;
}

} // namespace

class TestShuffle : public QObject {
    Q_OBJECT

private slots:
    // Every call returns each number of the range once, in fields as wide as the digits of
    // Quantita plus one, and leaves the narrowed bounds and Quantita in the caller's variables.
    void wholeRange_data();
    void wholeRange();
    // A range whose largest number is wider than the fields never completes: the loop ends
    // after exactly 1101 draws with fewer numbers than the range holds.
    void misalignedRangeHitsCap();
    // A generator stuck on one number wastes every later draw until the cap: 1101 draws in all.
    void stuckGeneratorHitsCap();
    // Bounds narrow past the numbers drawn at either end; a number drawn twice is appended once.
    void workedExample();
    // The generator is reseeded once at every call, before the first draw.
    void reseededAtEveryCall();
    // Over many calls every number of 0..10 turns up in every one of the eleven positions.
    void everyNumberReachesEveryPosition();
};

void TestShuffle::wholeRange_data() {
    QTest::addColumn<int>("minimo");
    QTest::addColumn<int>("massimo");
    QTest::addColumn<int>("quantita");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("quantitaDopo");
    QTest::addColumn<int>("minimoDopo");
    QTest::addColumn<int>("massimoDopo");
    QTest::newRow("0..10, Quantita 11") << 0 << 10 << 11 << 33 << 3 << 11 << 11 << -1;
    QTest::newRow("0..10, Quantita 0 becomes 11") << 0 << 10 << 0 << 33 << 3 << 11 << 11 << -1;
    QTest::newRow("0..10, Quantita 5 does not cut it short")
        << 0 << 10 << 5 << 22 << 2 << 5 << 11 << -1;
    QTest::newRow("1..5, Quantita 0 becomes 5") << 1 << 5 << 0 << 10 << 2 << 5 << 6 << 0;
}

void TestShuffle::wholeRange() {
    QFETCH(int, minimo);
    QFETCH(int, massimo);
    QFETCH(int, quantita);
    QFETCH(int, lunghezza);
    QFETCH(int, larghezza);
    QFETCH(int, quantitaDopo);
    QFETCH(int, minimoDopo);
    QFETCH(int, massimoDopo);
    FakeCasuale caso;
    for (int volta = 0; volta < 25; ++volta) {
        int32_t mi = minimo;
        int32_t ma = massimo;
        int32_t q = quantita;
        const QString testo = StrCasuUnico(mi, ma, q, caso);
        QCOMPARE(testo.size(), lunghezza);
        QList<int> numeri = campi(testo, larghezza);
        QCOMPARE(numeri.size(), lunghezza / larghezza);
        std::sort(numeri.begin(), numeri.end());
        QCOMPARE(numeri, intervallo(minimo, massimo));
        QCOMPARE(q, quantitaDopo);
        // The bounds are found by a text search: with two-character fields " 1" followed by
        // "10" also reads as "11", so Minimo climbs one step further.
        QCOMPARE(mi, testo.contains(QStringLiteral(" 110")) && larghezza == 2 ? minimoDopo + 1
                                                                              : minimoDopo);
        QCOMPARE(ma, massimoDopo);
    }
}

void TestShuffle::misalignedRangeHitsCap() {
    CasualeContato caso;
    int32_t mi = 0;
    int32_t ma = 100;
    int32_t q = 5;
    const QString testo = StrCasuUnico(mi, ma, q, caso);
    QCOMPARE(caso.estrazioni, 1101);
    // All 101 numbers would take 100 two-character fields and the three characters of 100.
    QVERIFY2(testo.size() < 203, qPrintable(testo));
    QVERIFY(testo.size() != 2 * 101);
    QCOMPARE(q, 5);
}

void TestShuffle::stuckGeneratorHitsCap() {
    CasualeContato caso;
    caso.fisso = 0.5; // 5 of 0..10, every time
    int32_t mi = 0;
    int32_t ma = 10;
    int32_t q = 11;
    QCOMPARE(StrCasuUnico(mi, ma, q, caso), QStringLiteral("  5"));
    QCOMPARE(caso.estrazioni, 1101);
    QCOMPARE(mi, 0);
    QCOMPARE(ma, 10);
}

void TestShuffle::workedExample() {
    FakeCasuale caso;
    caso.copione = {
        0.0,   // 0 of 0..10; Minimo rises to 1
        0.95,  // 10 of 1..10; Massimo falls to 9
        0.999, // 9 of 1..9: 10 is no longer drawn
        0.0,   // 1 of 1..8: 0 is no longer drawn
        0.45,  // 5 of 2..8
        0.45,  // 5 again: wasted
        0.0,   // 2 of 2..8
    };
    int32_t mi = 0;
    int32_t ma = 10;
    int32_t q = 11;
    const QString testo = StrCasuUnico(mi, ma, q, caso);
    QVERIFY(caso.copione.empty());
    QVERIFY2(testo.startsWith(QStringLiteral("  0 10  9  1  5  2")), qPrintable(testo));
    QCOMPARE(testo.size(), 33);
    QList<int> numeri = campi(testo, 3);
    std::sort(numeri.begin(), numeri.end());
    QCOMPARE(numeri, intervallo(0, 10));
    // After the eleventh number the bounds have passed every field present.
    QCOMPARE(mi, 11);
    QCOMPARE(ma, -1);
}

void TestShuffle::reseededAtEveryCall() {
    CasualeContato caso;
    QList<int> attese;
    for (int volta = 0; volta < 3; ++volta) {
        attese << caso.estrazioni;
        int32_t mi = 0;
        int32_t ma = 10;
        int32_t q = 11;
        QCOMPARE(StrCasuUnico(mi, ma, q, caso).size(), 33);
        QVERIFY(caso.estrazioni > attese.last());
    }
    QCOMPARE(caso.estrazioniAlSeme, attese);
}

void TestShuffle::everyNumberReachesEveryPosition() {
    FakeCasuale caso;
    std::array<std::array<int, 11>, 11> visto{};
    for (int volta = 0; volta < 3000; ++volta) {
        int32_t mi = 0;
        int32_t ma = 10;
        int32_t q = 11;
        const QList<int> numeri = campi(StrCasuUnico(mi, ma, q, caso), 3);
        QCOMPARE(numeri.size(), 11);
        for (int p = 0; p < 11; ++p)
            ++visto[numeri[p]][p];
    }
    for (int n = 0; n <= 10; ++n)
        for (int p = 0; p < 11; ++p)
            QVERIFY2(visto[n][p] > 0,
                     qPrintable(QStringLiteral("%1 never at position %2").arg(n).arg(p)));
}

QTEST_GUILESS_MAIN(TestShuffle)
#include "tst_shuffle.moc"
