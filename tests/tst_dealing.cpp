// Dealing a table: rows, slots, the shuffled tiles, the report header, where waiting tiles
// lie, and the overlap switch that stacks them and restarts the game.
#include "AspettoTabelle.h"
#include "Fakes.h"
#include "GiocoTabelle.h"
#include "LayoutTabelle.h"
#include "Partita.h"

#include <QtTest>

#include <algorithm>
#include <vector>

using namespace numerillo;
using namespace numerillo::test;

namespace {

const QString Facile = QStringLiteral("  E' più facile con i risultati tutti visibili  ");
const QString Difficile = QStringLiteral("  E' più difficile con i risultati sovrapposti  ");

void finisci(GiocoTabelle &g) {
    for (int i = primaLibera(g); i >= 0; i = primaLibera(g))
        posaGiusta(g, i);
}

QStringList valoriTessere(const GiocoTabelle &g) {
    QStringList v;
    for (const auto &t : g.stato().LblVal)
        v << t.Caption;
    return v;
}

QStringList prodotti(int tabella) {
    QStringList v;
    for (int k = 0; k <= 10; ++k)
        v << QString::number(tabella * k);
    return v;
}

} // namespace

class TestDealing : public QObject {
    Q_OBJECT

private slots:
    // A dealt table: rows, empty slots expecting the products, tiles carrying each product
    // once at their homes, the table number shown, a header at the end of the report, the
    // score panel hidden and the counters untouched.
    void dealt_data();
    void dealt();
    // The products land on the tiles in an order that changes from one dealing to the next.
    void orderChanges();
    // With the switch ticked every dealt tile waits on tile 1's home.
    void dealtStacked();
    // Table buttons pressed without playing add one header each and leave the counters alone.
    void repeatedButtons();
    // A shuffle cut short by the draw cap is drawn again: every tile still gets a value.
    void shortShuffleDrawnAgain();
    // Toggling the switch: its cue, caption and tooltip, the tiles moved, and a restart at table 1.
    void check1Click_data();
    void check1Click();
    // The design tooltip holds until the first toggle; after two it names the harder game.
    void tooltipAfterTwoToggles();
    // The switch is locked from the first press until the table is finished or a reset,
    // even when another table is dealt in between.
    void check1LockedDuringPlay();
};

void TestDealing::dealt_data() {
    QTest::addColumn<int>("tabella");
    QTest::newRow("table 1") << 1;
    QTest::newRow("table 7") << 7;
    QTest::newRow("table 10") << 10;
}

void TestDealing::dealt() {
    QFETCH(int, tabella);
    Partita p;
    GiocoTabelle &g = p.gioco;
    // Table 1 finished with one wrong drop: panel and reward showing, counters set.
    posaSbagliata(g, primaLibera(g));
    finisci(g);
    QVERIFY(g.stato().pannelloPunteggio);
    QVERIFY(g.stato().Image5Visibile);
    const QString prima = g.stato().Prospetto;
    const float barra = g.stato().ShapeBarra.Width;

    g.clickPulsante(tabella - 1);
    QCOMPARE(g.stato().NumTab, tabella);
    for (int k = 0; k < NumRighe; ++k) {
        QCOMPARE(g.stato().LblTab[k], QString::number(tabella));
        QCOMPARE(g.stato().LblTab[k + 11], QStringLiteral("X"));
        QCOMPARE(g.stato().LblTab[k + 22], QString::number(k));
        QCOMPARE(g.stato().LblTab[k + 33], QStringLiteral("="));
        QCOMPARE(g.stato().LblRis[k].Caption, QStringLiteral("  "));
        QCOMPARE(g.stato().LblRis[k].Tag, QString::number(tabella * k));
        QVERIFY(g.stato().LblRis[k].r == geometriaTabelle().LblRis[k]);
    }
    QStringList valori = valoriTessere(g);
    QStringList attesi = prodotti(tabella);
    valori.sort();
    attesi.sort();
    QCOMPARE(valori, attesi);
    for (int i = 0; i < NumTessere; ++i) {
        QCOMPARE(g.stato().LblVal[i].Tag, QStringLiteral("0"));
        QVERIFY(aCasa(g, i, i));
        QCOMPARE(g.stato().PosCasa[i][0], qRound(geometriaTabelle().LblVal[i].Left));
        QCOMPARE(g.stato().PosCasa[i][1], qRound(geometriaTabelle().LblVal[i].Top));
    }
    QCOMPARE(g.stato().LblNrTab, QString::number(tabella));
    QCOMPARE(g.stato().Prospetto, prima + QStringLiteral("- Tabellina del %1\r\n").arg(tabella));
    QVERIFY(!g.stato().pannelloPunteggio);
    QVERIFY(!g.stato().Image5Visibile);
    QCOMPARE(g.stato().Tentativi, 12);
    QCOMPARE(g.stato().Errori, 1);
    QCOMPARE(g.stato().Esatti, 11);
    QCOMPARE(g.stato().LblTentativi, QStringLiteral("12"));
    QCOMPARE(g.stato().ShapeBarra.Width, barra);
}

void TestDealing::orderChanges() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    QList<QStringList> ordini;
    for (int volta = 0; volta < 6; ++volta) {
        g.clickPulsante(6);
        ordini << valoriTessere(g);
    }
    QVERIFY(std::any_of(ordini.begin(), ordini.end(),
                        [&](const QStringList &o) { return o != ordini.first(); }));
}

void TestDealing::dealtStacked() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    g.Check1Click(true);
    g.clickPulsante(4);
    QVERIFY(g.stato().Check1Value);
    QVERIFY(tutteInAttesa(g, true));
    QStringList valori = valoriTessere(g);
    QStringList attesi = prodotti(5);
    valori.sort();
    attesi.sort();
    QCOMPARE(valori, attesi);
}

void TestDealing::repeatedButtons() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    posaSbagliata(g, primaLibera(g));
    posaGiusta(g, primaLibera(g));
    const float barra = g.stato().ShapeBarra.Width;
    for (const int pulsante : {3, 3, 8})
        g.clickPulsante(pulsante);
    QCOMPARE(g.stato().Prospetto,
             QStringLiteral("- Tabellina del 1\r\n- Tabellina del 4\r\n- Tabellina "
                            "del 4\r\n- Tabellina del 9\r\n"));
    QCOMPARE(g.stato().Tentativi, 2);
    QCOMPARE(g.stato().Errori, 1);
    QCOMPARE(g.stato().Esatti, 1);
    QCOMPARE(g.stato().LblTentativi, QStringLiteral("2"));
    QCOMPARE(g.stato().LblErrori, QStringLiteral("1"));
    QCOMPARE(g.stato().LblEsatto, QStringLiteral("1"));
    QCOMPARE(g.stato().ShapeBarra.Width, barra);
    QVERIFY(!g.stato().Check1Enabled);
}

void TestDealing::shortShuffleDrawnAgain() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    // 0.5 draws 5 of 0..10 every time: the first shuffle ends at the cap with one field.
    p.caso.copione.assign(1101, 0.5);
    const int semi = p.caso.semi;
    g.clickPulsante(6);
    QVERIFY(p.caso.copione.empty());
    QCOMPARE(p.caso.semi, semi + 2);
    QStringList valori = valoriTessere(g);
    QStringList attesi = prodotti(7);
    valori.sort();
    attesi.sort();
    QCOMPARE(valori, attesi);
    QCOMPARE(g.stato().Prospetto, QStringLiteral("- Tabellina del 1\r\n- Tabellina del 7\r\n"));
}

void TestDealing::check1Click_data() {
    QTest::addColumn<bool>("spuntato");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("ticked") << true << "Vedi tutti i risultati" << Facile;
    QTest::newRow("unticked") << false << "Sovrapponi i risultati" << Difficile;
}

void TestDealing::check1Click() {
    QFETCH(bool, spuntato);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    Partita p;
    GiocoTabelle &g = p.gioco;
    if (!spuntato)
        g.Check1Click(true);
    // Table 1 finished (switch free again), then table 6 dealt and not yet touched.
    posaSbagliata(g, primaLibera(g));
    finisci(g);
    g.clickPulsante(5);
    QVERIFY(g.stato().Check1Enabled);
    QCOMPARE(g.stato().NumTab, 6);
    p.suoni.cues.clear();

    g.Check1Click(spuntato);
    QVERIFY(p.suoni.cues == std::vector<Cue>{Cue::Spalma});
    QCOMPARE(g.stato().Check1Value, spuntato);
    QCOMPARE(didascaliaCheck1(g.stato()), caption);
    QCOMPARE(suggerimentoCheck1(g.stato()), tooltip);
    QVERIFY(tutteInAttesa(g, spuntato));
    QCOMPARE(g.stato().NumTab, 1);
    QCOMPARE(g.stato().LblRis[10].Tag, QStringLiteral("10"));
    QCOMPARE(g.stato().Tentativi, 0);
    QCOMPARE(g.stato().Errori, 0);
    QCOMPARE(g.stato().Esatti, 0);
    QCOMPARE(g.stato().LblTentativi, QString());
    QCOMPARE(g.stato().LblErrori, QString());
    QCOMPARE(g.stato().LblEsatto, QString());
    QCOMPARE(g.stato().Prospetto, QStringLiteral("- Tabellina del 1\r\n"));
    QVERIFY(!g.stato().pannelloPunteggio);
    QCOMPARE(g.stato().ShapeBarra.Width, 0.0F);
}

void TestDealing::tooltipAfterTwoToggles() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    QCOMPARE(didascaliaCheck1(g.stato()), QStringLiteral("Sovrapponi i risultati"));
    QCOMPARE(suggerimentoCheck1(g.stato()),
             QStringLiteral("  E' difficile con i risultati sovrapposti  "));
    g.Check1Click(true);
    g.Check1Click(false);
    QCOMPARE(didascaliaCheck1(g.stato()), QStringLiteral("Sovrapponi i risultati"));
    QCOMPARE(suggerimentoCheck1(g.stato()), Difficile);
    QVERIFY(tutteInAttesa(g, false));
}

void TestDealing::check1LockedDuringPlay() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    QVERIFY(g.stato().Check1Enabled);
    g.premiTessera(primaLibera(g));
    QVERIFY(!g.stato().Check1Enabled);
    g.rilasciaTessera(g.stato().IdxTrascina);
    QVERIFY(!g.stato().Check1Enabled);
    g.clickPulsante(3);
    QVERIFY(!g.stato().Check1Enabled);
    g.clickIcona(Icona::Caso);     // a random table
    g.clickIcona(Icona::Sequenza); // the next table
    QVERIFY(!g.stato().Check1Enabled);
    posaSbagliata(g, primaLibera(g));
    while (libere(g) > 1) {
        posaGiusta(g, primaLibera(g));
        QVERIFY(!g.stato().Check1Enabled);
    }
    posaGiusta(g, primaLibera(g));
    QVERIFY(g.stato().Check1Enabled);

    // A reset unlocks it too, and so does clearing the counters.
    g.clickPulsante(0);
    g.premiTessera(primaLibera(g));
    g.rilasciaTessera(g.stato().IdxTrascina);
    QVERIFY(!g.stato().Check1Enabled);
    g.ResetTentativi();
    QVERIFY(g.stato().Check1Enabled);
    g.premiTessera(primaLibera(g));
    g.rilasciaTessera(g.stato().IdxTrascina);
    QVERIFY(!g.stato().Check1Enabled);
    g.Reset();
    QVERIFY(g.stato().Check1Enabled);
}

QTEST_MAIN(TestDealing)
#include "tst_dealing.moc"
