// The full restart, clearing the counters within a table, and a drag cut off by a lost
// pointer capture.
#include "Fakes.h"
#include "GiocoTabelle.h"
#include "LayoutTabelle.h"
#include "Partita.h"

#include <QtTest>

#include <array>
#include <vector>

using namespace numerillo;
using namespace numerillo::test;

namespace {

void finisci(GiocoTabelle &g) {
    for (int i = primaLibera(g); i >= 0; i = primaLibera(g))
        posaGiusta(g, i);
}

// What both resets clear: counters and their captions (empty, not "0"), the report, the
// last icon, the score panel and the bar; the switch is unlocked.
void verificaAzzerato(const GiocoTabelle &g) {
    QCOMPARE(g.stato().Tentativi, 0);
    QCOMPARE(g.stato().Errori, 0);
    QCOMPARE(g.stato().Esatti, 0);
    QVERIFY(g.stato().LblTentativi.isEmpty());
    QVERIFY(g.stato().LblErrori.isEmpty());
    QVERIFY(g.stato().LblEsatto.isEmpty());
    QCOMPARE(g.stato().icone.UltimaIcona, 100);
    QVERIFY(!g.stato().pannelloPunteggio);
    QVERIFY(!g.stato().Image5Visibile);
    QCOMPARE(g.stato().ShapeBarra.Width, 0.0F);
    QVERIFY(g.stato().Check1Enabled);
}

struct Istantanea {
    std::array<QString, 4 * NumRighe> righe;
    QStringList valori, segni, caselle, attese;
    explicit Istantanea(const GiocoTabelle &g) : righe(g.stato().LblTab) {
        for (const auto &t : g.stato().LblVal) {
            valori << t.Caption;
            segni << t.Tag;
        }
        for (const auto &c : g.stato().LblRis) {
            caselle << c.Caption;
            attese << c.Tag;
        }
    }
    bool operator==(const Istantanea &) const = default;
};

} // namespace

class TestResets : public QObject {
    Q_OBJECT

private slots:
    // Reset clears everything, deals table 1 and puts the tiles where they wait: each on its
    // home, or all on tile 1's home when the switch is ticked; mid-table or after a finish.
    void reset_data();
    void reset();
    // No reset touches the sound switch or the sound folder.
    void soundSettingsKept_data();
    void soundSettingsKept();
    // Clearing the counters mid-table keeps the table; placed tiles go home but stay placed,
    // and the table still finishes with a score of the drops made since.
    void resetTentativiMidTable();
    // Clearing the counters after a finished table: panel hidden, report empty, and no tile
    // can be dragged until the next table is dealt.
    void resetTentativiAfterFinish_data();
    void resetTentativiAfterFinish();
    // A drag cut off by a lost pointer capture puts the tile back, counts nothing, and the
    // stray release that may follow is not judged.
    void lostCapture_data();
    void lostCapture();
};

void TestResets::reset_data() {
    QTest::addColumn<bool>("spuntato");
    QTest::addColumn<bool>("finita");
    QTest::newRow("unticked, mid-table") << false << false;
    QTest::newRow("unticked, after a finished table") << false << true;
    QTest::newRow("ticked, mid-table") << true << false;
    QTest::newRow("ticked, after a finished table") << true << true;
}

void TestResets::reset() {
    QFETCH(bool, spuntato);
    QFETCH(bool, finita);
    Partita p;
    GiocoTabelle &g = p.gioco;
    if (spuntato)
        g.Check1Click(true);
    g.clickPulsante(6);
    posaGiusta(g, primaLibera(g));
    posaSbagliata(g, primaLibera(g));
    posaGiusta(g, primaLibera(g));
    if (finita) {
        finisci(g);
        QVERIFY(g.stato().pannelloPunteggio);
        QVERIFY(g.stato().Image5Visibile);
    } else {
        QVERIFY(!g.stato().Check1Enabled);
    }
    g.sopraIcona(Icona::Prospetto);
    QCOMPARE(g.stato().icone.UltimaIcona, 3);

    g.Reset();
    verificaAzzerato(g);
    QCOMPARE(g.stato().Check1Value, spuntato);
    QCOMPARE(g.stato().NumTab, 1);
    QCOMPARE(g.stato().LblNrTab, QStringLiteral("1"));
    QCOMPARE(g.stato().Prospetto, QStringLiteral("- Tabellina del 1\r\n"));
    QVERIFY(tutteInAttesa(g, spuntato));
    for (int k = 0; k < NumRighe; ++k) {
        QCOMPARE(g.stato().LblRis[k].Tag, QString::number(k));
        QCOMPARE(g.stato().LblVal[k].Tag, QStringLiteral("0"));
    }
}

void TestResets::soundSettingsKept_data() {
    QTest::addColumn<int>(
        "quale"); // 0 Reset, 1 ResetTentativi, 2 the switch toggled, 3 the clear icon
    QTest::addColumn<bool>("suoniAttivi");
    for (const bool suoni : {true, false}) {
        const char *stato = suoni ? "sounds on" : "sounds off";
        QTest::addRow("Reset, %s", stato) << 0 << suoni;
        QTest::addRow("ResetTentativi, %s", stato) << 1 << suoni;
        QTest::addRow("switch toggled, %s", stato) << 2 << suoni;
        QTest::addRow("clear icon, %s", stato) << 3 << suoni;
    }
}

void TestResets::soundSettingsKept() {
    QFETCH(int, quale);
    QFETCH(bool, suoniAttivi);
    Partita p;
    GiocoTabelle &g = p.gioco;
    const QString cartella = QStringLiteral("/opt/numerillo/Suoni/");
    p.programma.PercorsoSuoni = cartella;
    p.programma.SuoniAttivi = suoniAttivi;
    posaSbagliata(g, primaLibera(g));
    switch (quale) {
    case 0:
        g.Reset();
        break;
    case 1:
        g.ResetTentativi();
        break;
    case 2:
        g.Check1Click(true);
        break;
    default:
        g.clickIcona(Icona::Azzera);
        break;
    }
    QCOMPARE(g.stato().Tentativi, 0);
    QCOMPARE(p.programma.SuoniAttivi, suoniAttivi);
    QCOMPARE(p.programma.PercorsoSuoni, cartella);
}

void TestResets::resetTentativiMidTable() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    g.clickPulsante(6);
    QList<int> posate;
    for (int n = 0; n < 3; ++n) {
        posate << primaLibera(g);
        posaGiusta(g, posate.last());
    }
    posaSbagliata(g, primaLibera(g));
    posaSbagliata(g, primaLibera(g));
    QCOMPARE(g.stato().Tentativi, 5);
    const Istantanea prima(g);
    g.sopraIcona(Icona::Sequenza);

    g.ResetTentativi();
    verificaAzzerato(g);
    QCOMPARE(g.stato().NumTab, 7);
    QCOMPARE(g.stato().LblNrTab, QStringLiteral("7"));
    QVERIFY(Istantanea(g) == prima);
    QVERIFY(g.stato().Prospetto.isEmpty());
    QVERIFY(tutteInAttesa(g, false));

    // A placed tile stays placed at its home: pressing, moving and releasing it does nothing.
    p.suoni.cues.clear();
    for (const int i : posate) {
        QCOMPARE(g.stato().LblVal[i].Tag, QStringLiteral("1"));
        posaGiusta(g, i);
        QVERIFY(!g.stato().Trascinando);
        QVERIFY(aCasa(g, i, i));
        QCOMPARE(g.stato().LblVal[i].Tag, QStringLiteral("1"));
    }
    QCOMPARE(g.stato().Tentativi, 0);
    QVERIFY(g.stato().LblTentativi.isEmpty());
    QVERIFY(g.stato().Check1Enabled);
    QVERIFY(p.suoni.cues.empty());

    // The eight free tiles, one wrong drop among them: 8 right of 9 since the reset.
    posaSbagliata(g, primaLibera(g));
    finisci(g);
    QVERIFY(g.stato().pannelloPunteggio);
    QVERIFY(g.stato().Image5Visibile);
    QCOMPARE(g.stato().Tentativi, 9);
    QCOMPARE(g.stato().Esatti, 8);
    QCOMPARE(g.stato().LblPunti, QStringLiteral("8,8"));
    QCOMPARE(g.stato().Prospetto,
             QStringLiteral("    Tentativi...9\r\n    Errori......1\r\n    Esatti......8\r\n"
                            " Punti globali..8,8\r\n\r\n\r\n"));
}

void TestResets::resetTentativiAfterFinish_data() {
    QTest::addColumn<bool>("spuntato");
    QTest::newRow("unticked") << false;
    QTest::newRow("ticked") << true;
}

void TestResets::resetTentativiAfterFinish() {
    QFETCH(bool, spuntato);
    Partita p;
    GiocoTabelle &g = p.gioco;
    if (spuntato)
        g.Check1Click(true);
    g.clickPulsante(6);
    finisci(g);
    QVERIFY(g.stato().pannelloPunteggio);

    g.ResetTentativi();
    verificaAzzerato(g);
    QVERIFY(g.stato().Prospetto.isEmpty());
    QCOMPARE(g.stato().NumTab, 7);
    QVERIFY(tutteInAttesa(g, spuntato));
    p.suoni.cues.clear();
    for (int i = 0; i < NumTessere; ++i) {
        posaGiusta(g, i);
        QVERIFY(!g.stato().Trascinando);
        QVERIFY(aCasa(g, i, spuntato ? 1 : i));
    }
    QCOMPARE(g.stato().Tentativi, 0);
    QVERIFY(p.suoni.cues.empty());
    QVERIFY(!g.stato().pannelloPunteggio);

    g.clickPulsante(2);
    g.premiTessera(0);
    QVERIFY(g.stato().Trascinando);
}

void TestResets::lostCapture_data() {
    QTest::addColumn<bool>("spuntato");
    QTest::newRow("unticked: back home") << false;
    QTest::newRow("ticked: back on the stack") << true;
}

void TestResets::lostCapture() {
    QFETCH(bool, spuntato);
    Partita p;
    GiocoTabelle &g = p.gioco;
    if (spuntato)
        g.Check1Click(true);
    posaSbagliata(g, primaLibera(g));
    const float barra = g.stato().ShapeBarra.Width;
    const int i = primaLibera(g);
    const Rett casella = g.stato().LblRis[casellaDi(g, i)].r;

    g.premiTessera(i);
    QVERIFY(g.PosizioneWindowMouse((casella.Left + casella.Width / 2) / 15.0,
                                   (casella.Top + casella.Height / 2) / 15.0));
    QVERIFY(!aCasa(g, i, spuntato ? 1 : i));
    p.suoni.cues.clear();

    g.annullaTrascinamento();
    QVERIFY(!g.stato().Trascinando);
    QVERIFY(aCasa(g, i, spuntato ? 1 : i));
    // The pointer still lies on the tile's slot, yet the release that follows is not judged.
    g.rilasciaTessera(i);
    QVERIFY(!g.PosizioneWindowMouse(0, 0));
    QVERIFY(aCasa(g, i, spuntato ? 1 : i));
    QCOMPARE(g.stato().LblVal[i].Tag, QStringLiteral("0"));
    QCOMPARE(g.stato().Tentativi, 1);
    QCOMPARE(g.stato().Errori, 1);
    QCOMPARE(g.stato().Esatti, 0);
    QCOMPARE(g.stato().LblTentativi, QStringLiteral("1"));
    QCOMPARE(g.stato().LblErrori, QStringLiteral("1"));
    QCOMPARE(g.stato().LblEsatto, QStringLiteral("0"));
    QCOMPARE(g.stato().ShapeBarra.Width, barra);
    QVERIFY(p.suoni.cues.empty());

    // The tile is free and can be played as usual.
    posaGiusta(g, i);
    QCOMPARE(g.stato().LblVal[i].Tag, QStringLiteral("1"));
    QCOMPARE(g.stato().Tentativi, 2);
    QCOMPARE(g.stato().Esatti, 1);
}

QTEST_MAIN(TestResets)
#include "tst_resets.moc"
