// The score of a finished table, its figure, the applause threshold, the red bar and the
// report lines written when a table is finished.
#include "Fakes.h"
#include "Frasi.h"
#include "GiocoTabelle.h"
#include "LayoutTabelle.h"
#include "Partita.h"
#include "Punteggio.h"

#include <QtTest>

#include <vector>

using namespace numerillo;
using namespace numerillo::test;

namespace {

const QLocale Italiano(QLocale::Italian, QLocale::Italy);
const QLocale Inglese(QLocale::English, QLocale::UnitedStates);

// Released over the slot of the next row.
// `sbagliate` wrong drops, then right drops until `restano` tiles are still free.
void gioca(GiocoTabelle &g, int sbagliate, int restano = 0) {
    for (int s = 0; s < sbagliate; ++s)
        posaSbagliata(g, primaLibera(g));
    for (int n = libere(g); n > restano; --n)
        posaGiusta(g, primaLibera(g));
}

QString blocco(int tentativi, int errori, int esatti, const QString &cifra) {
    return QStringLiteral("    Tentativi...%1\r\n    Errori......%2\r\n    Esatti......%3\r\n "
                          "Punti globali..%4\r\n\r\n\r\n")
        .arg(tentativi)
        .arg(errori)
        .arg(esatti)
        .arg(cifra);
}

} // namespace

class TestScore : public QObject {
    Q_OBJECT

private slots:
    // The score is the share of right drops rounded down to tenths, computed exactly; its
    // figure drops a zero tenth and uses the locale's separator; applause strictly above 7.
    void score_data();
    void score();
    // The bar is the scale's width over the attempts, times the right drops, in single precision.
    void bar_data();
    void bar();
    // Table 7 finished with 14 attempts, 3 wrong, after start-up: the whole report text.
    void reportExample_data();
    void reportExample();
    // The last drop of a table: its cues in order, the score panel, the reward and the switch.
    void finishingTable_data();
    void finishingTable();
    // A second finished table appends its own block with totals since the last reset.
    void secondBlockRunningTotals();
    // What a screen reader hears of the progress, the end, the counters and the report:
    // numbers with nouns in the right number, words where the screen has dot leaders.
    void sentences_data();
    void sentences();
    // The report's newest block as heard: the second table's, with the global score.
    void newestBlockHeard();
};

void TestScore::score_data() {
    QTest::addColumn<int>("esatti");
    QTest::addColumn<int>("tentativi");
    QTest::addColumn<int>("decimi");
    QTest::addColumn<QString>("italiano");
    QTest::addColumn<QString>("inglese");
    QTest::addColumn<bool>("applauso");
    QTest::newRow("11/14 rounds down") << 11 << 14 << 78 << "7,8"
                                       << "7.8" << true;
    QTest::newRow("22/31 is exactly 7") << 22 << 31 << 70 << "7"
                                        << "7" << false;
    QTest::newRow("22/30 above 7") << 22 << 30 << 73 << "7,3"
                                   << "7.3" << true;
    QTest::newRow("71/100 just above 7") << 71 << 100 << 71 << "7,1"
                                         << "7.1" << true;
    QTest::newRow("33/50 exact tenth") << 33 << 50 << 66 << "6,6"
                                       << "6.6" << false;
    QTest::newRow("77/100 exact tenth") << 77 << 100 << 77 << "7,7"
                                        << "7.7" << true;
    QTest::newRow("11/11 full marks") << 11 << 11 << 100 << "10"
                                      << "10" << true;
    QTest::newRow("0/5 nothing right") << 0 << 5 << 0 << "0"
                                       << "0" << false;
    QTest::newRow("counters past 16 bits") << 40000 << 50000 << 80 << "8"
                                           << "8" << true;
}

void TestScore::score() {
    QFETCH(int, esatti);
    QFETCH(int, tentativi);
    QFETCH(int, decimi);
    QFETCH(QString, italiano);
    QFETCH(QString, inglese);
    QFETCH(bool, applauso);
    QCOMPARE(punteggioInDecimi(esatti, tentativi), decimi);
    QCOMPARE(cifraPunteggio(decimi, Italiano), italiano);
    QCOMPARE(cifraPunteggio(decimi, Inglese), inglese);
    QCOMPARE(meritaApplauso(decimi), applauso);
}

void TestScore::bar_data() {
    QTest::addColumn<float>("scala");
    QTest::addColumn<int>("esatti");
    QTest::addColumn<int>("tentativi");
    QTest::addColumn<float>("larghezza");
    QTest::newRow("5 of 8: five eighths") << 8025.0F << 5 << 8 << 5015.625F;
    // 8025/14 rounded to single precision first, then times 11: not the nearest to 6305.357142...
    QTest::newRow("11 of 14, single precision") << 8025.0F << 11 << 14 << 6305.35742F;
    QTest::newRow("7 of 9, single precision") << 8025.0F << 7 << 9 << 6241.66699F;
    QTest::newRow("full: no wrong drop") << 8025.0F << 11 << 11 << 8025.0F;
    QTest::newRow("empty: no right drop") << 8025.0F << 0 << 3 << 0.0F;
}

void TestScore::bar() {
    QFETCH(float, scala);
    QFETCH(int, esatti);
    QFETCH(int, tentativi);
    QFETCH(float, larghezza);
    const float risultato = larghezzaBarra(scala, esatti, tentativi);
    QVERIFY2(risultato == larghezza, qPrintable(QString::number(risultato, 'g', 9)));
}

void TestScore::reportExample_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("cifra");
    QTest::newRow("Italian") << Italiano << "7,8";
    QTest::newRow("English") << Inglese << "7.8";
}

void TestScore::reportExample() {
    QFETCH(QLocale, locale);
    QFETCH(QString, cifra);
    Partita p(locale);
    GiocoTabelle &g = p.gioco;
    QCOMPARE(g.stato().ShapeGradazione.Width, 8025.0F);
    g.clickPulsante(6);
    gioca(g, 3, 6);
    // 5 right of 8 attempts: the bar is five eighths of the scale, before the table is done.
    QCOMPARE(g.stato().Tentativi, 8);
    QVERIFY(g.stato().ShapeBarra.Width == 5015.625F);
    QVERIFY(!g.stato().pannelloPunteggio);
    gioca(g, 0, 0);
    QCOMPARE(g.stato().Prospetto, QStringLiteral("- Tabellina del 1\r\n- Tabellina del 7\r\n") +
                                      blocco(14, 3, 11, cifra));
    // The next table dealt adds its header as line 9.
    g.clickPulsante(2);
    const QStringList righe = g.stato().Prospetto.split(QStringLiteral("\r\n"));
    QCOMPARE(righe.size(), 10);
    QCOMPARE(righe.at(6), QString());
    QCOMPARE(righe.at(7), QString());
    QCOMPARE(righe.at(8), QStringLiteral("- Tabellina del 3"));
    QCOMPARE(righe.at(9), QString());
}

void TestScore::finishingTable_data() {
    QTest::addColumn<QList<int>>("sbagliate"); // wrong drops in each table played, in order
    QTest::addColumn<QString>("cifra");
    QTest::addColumn<bool>("applauso");
    QTest::addColumn<float>("barra");
    QTest::addColumn<int>("tentativi");
    QTest::addColumn<int>("errori");
    QTest::newRow("no wrong drop: 10") << QList<int>{0} << "10" << true << 8025.0F << 11 << 0;
    QTest::newRow("11 of 14: 7,8") << QList<int>{3} << "7,8" << true << 6305.35742F << 14 << 3;
    QTest::newRow("11 of 16: 6,8") << QList<int>{5} << "6,8" << false << 5517.1875F << 16 << 5;
    QTest::newRow("22 of 31: exactly 7")
        << QList<int>{9, 0} << "7" << false << 5695.16113F << 31 << 9;
    QTest::newRow("22 of 30: 7,3") << QList<int>{8, 0} << "7,3" << true << 5885.0F << 30 << 8;
}

void TestScore::finishingTable() {
    QFETCH(QList<int>, sbagliate);
    QFETCH(QString, cifra);
    QFETCH(bool, applauso);
    QFETCH(float, barra);
    QFETCH(int, tentativi);
    QFETCH(int, errori);
    Partita p;
    GiocoTabelle &g = p.gioco;
    for (int t = 0; t < sbagliate.size(); ++t) {
        if (t > 0)
            g.clickPulsante(t);
        gioca(g, sbagliate.at(t), t + 1 < sbagliate.size() ? 0 : 1);
    }
    // One tile left: the panel is still hidden and the switch still locked by the drags.
    QVERIFY(!g.stato().pannelloPunteggio);
    QVERIFY(!g.stato().Image5Visibile);
    QVERIFY(!g.stato().Check1Enabled);
    p.suoni.cues.clear();
    posaGiusta(g, primaLibera(g));

    std::vector<Cue> attesi{Cue::Esatto, Cue::Drumroll};
    if (applauso)
        attesi.push_back(Cue::Applauso);
    QVERIFY(p.suoni.cues == attesi);
    QVERIFY(g.stato().pannelloPunteggio);
    QCOMPARE(g.stato().Image5Visibile, applauso);
    QVERIFY(g.stato().Check1Enabled);
    QCOMPARE(g.stato().LblPunti, cifra);
    QCOMPARE(g.stato().Tentativi, tentativi);
    QCOMPARE(g.stato().Errori, errori);
    QCOMPARE(g.stato().Esatti, tentativi - errori);
    QCOMPARE(g.stato().LblTentativi, QString::number(tentativi));
    QCOMPARE(g.stato().LblErrori, QString::number(errori));
    QCOMPARE(g.stato().LblEsatto, QString::number(tentativi - errori));
    QVERIFY2(g.stato().ShapeBarra.Width == barra,
             qPrintable(QString::number(g.stato().ShapeBarra.Width, 'g', 9)));
    QVERIFY(g.stato().Prospetto.endsWith(blocco(tentativi, errori, tentativi - errori, cifra)));
}

void TestScore::secondBlockRunningTotals() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    g.clickPulsante(6);
    gioca(g, 3);
    g.clickPulsante(1);
    gioca(g, 1);
    // 22 right of 26: 84.6... rounds down to 8,4.
    QCOMPARE(g.stato().Prospetto, QStringLiteral("- Tabellina del 1\r\n- Tabellina del 7\r\n") +
                                      blocco(14, 3, 11, QStringLiteral("7,8")) +
                                      QStringLiteral("- Tabellina del 2\r\n") +
                                      blocco(26, 4, 22, QStringLiteral("8,4")));
    QCOMPARE(g.stato().LblPunti, QStringLiteral("8,4"));
}

void TestScore::sentences_data() {
    QTest::addColumn<QString>("frase");
    QTest::addColumn<QString>("attesa");
    const auto riga = [](const char *nome, const QString &frase, const char *attesa) {
        QTest::newRow(nome) << frase << QString::fromUtf8(attesa);
    };
    riga("none left", fraseMancano(0), "");
    riga("one left", fraseMancano(1), "Ne manca 1");
    riga("four left", fraseMancano(4), "Ne mancano 4");
    riga("end, one mistake", fraseFine(false, 3, QStringLiteral("9,5"), 24, 1, 23),
         "Tabellina del 3 finita. Punti globali 9,5 su 10: 24 tentativi, 1 errore, 23 esatti");
    riga("end, no mistake", fraseFine(false, 10, QStringLiteral("10"), 11, 0, 11),
         "Tabellina del 10 finita. Punti globali 10 su 10: 11 tentativi, nessun errore, "
         "11 esatti");
    riga("end of a review", fraseFine(true, 0, QStringLiteral("7,3"), 15, 4, 11),
         "Ripasso finito. Punti globali 7,3 su 10: 15 tentativi, 4 errori, 11 esatti");
    riga("singulars", fraseConteggi(1, 1, 1), "1 tentativo, 1 errore, 1 esatto");
    riga("counters at start", fraseContatori(QStringLiteral("Tabellina del 1"), 0, 0, 0, 11, {}),
         "Tabellina del 1: nessun tentativo ancora. Ne mancano 11");
    riga("counters under way",
         fraseContatori(QStringLiteral("Tabellina del 4"), 13, 2, 11, 1, QStringLiteral("8,5")),
         "Tabellina del 4: 13 tentativi, 2 errori, 11 esatti. Punti globali 8,5 su 10. "
         "Ne manca 1");
    riga("counters at the end",
         fraseContatori(QStringLiteral("Ripasso"), 11, 0, 11, 0, QStringLiteral("10")),
         "Ripasso: 11 tentativi, nessun errore, 11 esatti. Punti globali 10 su 10");
    riga("table dropped", fraseLasciata(false, 3, 4),
         "Lasciata la tabellina del 3 con 4 risultati posati su 11");
    riga("review dropped", fraseLasciata(true, 0, 1),
         "Lasciato il ripasso con 1 risultato posato su 11");
    riga("report header", rigaProspettoParlata(QStringLiteral("- Tabellina del 7")),
         "Tabellina del 7");
    riga("report attempts", rigaProspettoParlata(QStringLiteral("    Tentativi...13")),
         "Tentativi 13");
    riga("report mistakes", rigaProspettoParlata(QStringLiteral("    Errori......2")), "Errori 2");
    riga("report score", rigaProspettoParlata(QStringLiteral(" Punti globali..9,5")),
         "Punti globali 9,5 su 10");
    riga("report blank", rigaProspettoParlata(QString()), "");
    riga("empty report", ultimoBloccoParlato(QStringLiteral("- Tabellina del 1\r\n")),
         "Nessuna tabellina finita ancora");
}

void TestScore::sentences() {
    QFETCH(QString, frase);
    QFETCH(QString, attesa);
    QCOMPARE(frase, attesa);
}

void TestScore::newestBlockHeard() {
    Partita p;
    GiocoTabelle &g = p.gioco;
    g.clickPulsante(6);
    gioca(g, 3);
    g.clickPulsante(1);
    gioca(g, 0);
    // The second table had no mistake; the score heard is the report's, of both.
    QCOMPARE(ultimoBloccoParlato(g.stato().Prospetto),
             QStringLiteral("Tabellina del 2, Tentativi 25, Errori 3, Esatti 22, "
                            "Punti globali 8,8 su 10"));
    QCOMPARE(g.stato().LblPunti, QStringLiteral("8,8"));
}

QTEST_MAIN(TestScore)
#include "tst_score.moc"
