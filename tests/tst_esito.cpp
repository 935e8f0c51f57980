// What each rule returns: the tile it moved, what it counted, the cues it asked for, a
// table dealt or finished with its score, and what an icon asks of the window. The
// outcome must say what the state shows.
#include "Partita.h"
#include "Punteggio.h"

#include <QtTest>

#include <functional>

using namespace numerillo;
using namespace numerillo::test;

// Checks the game's rules through one table-driven test whose rows carry functions as data: the
// first brings a new game to a situation, the second fires the rule under test and hands back its
// Esito. Between the two, the test copies the state and empties the recorded cues, so what it
// compares afterwards comes from that rule alone. The outcome is held against the row's
// expectations and against the change in the state. The types declared here travel through the
// test's columns as QVariants, so Qt's meta-type system has to know them.
Q_DECLARE_METATYPE(std::function<Esito(GiocoTabelle &)>)
Q_DECLARE_METATYPE(std::vector<numerillo::Cue>)
Q_DECLARE_METATYPE(numerillo::Effetto)
Q_DECLARE_METATYPE(numerillo::Esito::Conta)

namespace {

using Regola = std::function<Esito(GiocoTabelle &)>;

// Drags without widgets. The order matters: the release judges the tile by the last pointer
// position. Slots are in twips and the pointer in pixels, 15 twips each: a slot 555 wide at Left
// 1500 gives (1500 + 277.5) / 15 = 118.5.
Esito lasciaSu(GiocoTabelle &g, int i, int riga) {
    const Rett &r = g.stato().LblRis[riga].r;
    g.premiTessera(i);
    g.PosizioneWindowMouse((r.Left + r.Width / 2) / 15.0, (r.Top + r.Height / 2) / 15.0);
    return g.rilasciaTessera(i);
}

// One wrong drop, then every tile but one laid right.
void tuttePocoMenoUna(GiocoTabelle &g) {
    // The wrong drop comes first because it adds an attempt but leaves the tile free, so the loop
    // can still lay it. With 11 tiles this ends at 10 right of 11 attempts.
    posaSbagliata(g, primaLibera(g));
    while (libere(g) > 1)
        posaGiusta(g, primaLibera(g));
}

} // namespace

class TestEsito : public QObject {
    Q_OBJECT

private slots:
    void ruleSaysWhatHappened_data();
    void ruleSaysWhatHappened();
};

void TestEsito::ruleSaysWhatHappened_data() {
    QTest::addColumn<Regola>("prima");  // builds the situation
    QTest::addColumn<Regola>("regola"); // the rule whose outcome is read
    QTest::addColumn<Esito::Conta>("conta");
    QTest::addColumn<std::vector<Cue>>("cue");
    QTest::addColumn<bool>("distribuita");
    QTest::addColumn<bool>("finita");
    QTest::addColumn<Effetto>("effetto");

    // For rows that start from a new game; the test discards what it returns.
    const Regola niente = [](GiocoTabelle &) {
        return Esito{};
    };
    using C = Esito::Conta;
    // Each lambda is wrapped in Regola because the column accepts that exact type and does not
    // convert a bare lambda.
    QTest::newRow("right drop") << niente << Regola([](GiocoTabelle &g) {
        return lasciaSu(g, 4, casellaDi(g, 4));
    }) << C::Esatta << std::vector{Cue::Esatto}
                                << false << false << Effetto::Nessuno;
    // The modulo keeps the neighbouring row in range: from row NumRighe - 1 it wraps to row 0, a
    // real slot but not this tile's.
    QTest::newRow("wrong drop") << niente << Regola([](GiocoTabelle &g) {
        return lasciaSu(g, 4, (casellaDi(g, 4) + 1) % NumRighe);
    }) << C::Sbagliata << std::vector{Cue::Errore}
                                << false << false << Effetto::Nessuno;
    QTest::newRow("last right drop ends the table") // 10 right of 11: applause
        << Regola([](GiocoTabelle &g) {
               tuttePocoMenoUna(g);
               return Esito{};
           })
        << Regola([](GiocoTabelle &g) {
               const int i = primaLibera(g);
               return lasciaSu(g, i, casellaDi(g, i));
           })
        << C::Esatta << std::vector{Cue::Esatto, Cue::Drumroll, Cue::Applauso} << false << true
        << Effetto::Nessuno;
    // No tile was pressed first, so the release has nothing to judge: no count, no cue.
    QTest::newRow("release with no drag")
        << niente << Regola([](GiocoTabelle &g) { return g.rilasciaTessera(2); }) << C::Niente
        << std::vector<Cue>{} << false << false << Effetto::Nessuno;
    QTest::newRow("table button") << niente
                                  << Regola([](GiocoTabelle &g) { return g.clickPulsante(6); })
                                  << C::Niente << std::vector{Cue::Click} << true << false
                                  << Effetto::Nessuno;
    // Buttons count from 0, so 9 is the table of 10. With no table after it, the icon still clicks
    // but deals nothing.
    QTest::newRow("next table at 10")
        << Regola([](GiocoTabelle &g) { return g.clickPulsante(9); })
        << Regola([](GiocoTabelle &g) { return g.clickIcona(Icona::Sequenza); }) << C::Niente
        << std::vector{Cue::Click} << false << false << Effetto::Nessuno;
    QTest::newRow("reset of the counters")
        << niente << Regola([](GiocoTabelle &g) { return g.clickIcona(Icona::Azzera); })
        << C::Niente << std::vector{Cue::Click} << false << false << Effetto::Nessuno;
    // Throwing the switch deals again, with a cue of its own in place of the click.
    QTest::newRow("overlap switch")
        << niente << Regola([](GiocoTabelle &g) { return g.Check1Click(true); }) << C::Niente
        << std::vector{Cue::Spalma} << true << false << Effetto::Nessuno;
    // The rule opens nothing itself: the request travels back in the outcome.
    QTest::newRow("information") << niente << Regola([](GiocoTabelle &g) {
        return g.clickIcona(Icona::Informazioni);
    }) << C::Niente << std::vector{Cue::Click}
                                 << false << false << Effetto::ApriInformazioni;
    QTest::newRow("end") << niente
                         << Regola([](GiocoTabelle &g) { return g.clickIcona(Icona::Fine); })
                         << C::Niente << std::vector{Cue::Click} << false << false << Effetto::Esci;
}

void TestEsito::ruleSaysWhatHappened() {
    QFETCH(Regola, prima);
    QFETCH(Regola, regola);
    QFETCH(Esito::Conta, conta);
    QFETCH(std::vector<Cue>, cue);
    QFETCH(bool, distribuita);
    QFETCH(bool, finita);
    QFETCH(Effetto, effetto);
    // A new game for each row, so no row inherits counters or tiles from another.
    Partita p;
    GiocoTabelle &g = p.gioco;
    prima(g);
    // A copy, not a reference: the rule is about to change the state, and the differences below
    // need the old values.
    const StatoTabelle prime = g.stato();
    // Drops the cues of the setup, such as those of the eleven drops before the last right one.
    p.suoni.cues.clear();

    const Esito esito = regola(g);
    const StatoTabelle &s = g.stato();
    QCOMPARE(esito.conta, conta);
    QVERIFY(esito.cue == cue);
    QVERIFY(esito.cue == p.suoni.cues); // the cues it names are the ones it asked for
    QCOMPARE(esito.distribuita, distribuita);
    QCOMPARE(esito.finita, finita);
    QCOMPARE(esito.effetto, effetto);
    // What it counted is what the counters show.
    QCOMPARE(s.Tentativi - prime.Tentativi, conta == Esito::Conta::Niente ? 0 : 1);
    // Differences, not totals: in the finishing row Esatti goes from 10 to 11. The reset row also
    // gives 0, since its counters start at 0.
    QCOMPARE(s.Esatti - prime.Esatti, conta == Esito::Conta::Esatta ? 1 : 0);
    if (conta != Esito::Conta::Niente) {
        // The tile it names is the one judged: laid, or back where it waits.
        QVERIFY(esito.tessera.has_value());
        const int i = *esito.tessera;
        // Only a tile judged wrong can be dragged again.
        QCOMPARE(g.tesseraLibera(i), conta == Esito::Conta::Sbagliata);
        QVERIFY(g.tesseraLibera(i) ? s.LblVal[i].r == g.posizioneAttesa(i)
                                   : s.LblVal[i].r != prime.LblVal[i].r);
    }
    // The score is worked out again from the final counters, which the end of the table leaves
    // standing.
    if (finita) {
        QCOMPARE(esito.decimi, punteggioInDecimi(s.Esatti, s.Tentativi));
        QVERIFY(s.pannelloPunteggio);
    }
    // Only the end of the text is checked, so lines from earlier tables may stand before the new
    // heading.
    if (distribuita)
        QVERIFY(s.Prospetto.endsWith(rigaIntestazione(s.NumTab)));
}

// The rules run without windows, so a core application is enough.
QTEST_GUILESS_MAIN(TestEsito)
#include "tst_esito.moc"
