// The review board: dealt by the random-table icon for a child with Ripasso on, played as
// a table is (rules, mouse, keyboard, screen reader), every drop kept under its row's own
// table and factor; nothing of it for a child without it.
#include "NomiAccessibili.h"
#include "Partita.h"
#include "Testi.h"

#include <QtTest>
#include <set>

using namespace numerillo;
using namespace numerillo::test;

namespace {

constexpr int64_t Giorno = 86'400'000;
constexpr int64_t Oggi = 1'780'000'000'000;

// Keeps what the rules tell.
struct RegistroProva final : Registro {
    std::vector<Goccia> gocce;
    std::vector<TabellaFinita> finite;
    void goccia(const Goccia &g) override { gocce.push_back(g); }
    void tabellaFinita(const TabellaFinita &t) override { finite.push_back(t); }
};

// Every product known (right twice, a week apart, the last yesterday) but 2 X 6, 3 X 4 and
// 4 X 3, missed three days ago: a board holding three rows of value 12.
MemoriaProdotti memoriaConDodici() {
    std::vector<Prova> storia;
    for (int i = 0; i < NumProdotti; ++i) {
        const Prodotto p = Prodotto::daIndice(i);
        const bool dodici = p.valore() == 12 && p.tabella >= 2 && p.tabella <= 4;
        storia.push_back({p, Oggi - 8 * Giorno, true});
        storia.push_back({p, dodici ? Oggi - 3 * Giorno : Oggi - Giorno, !dodici});
    }
    MemoriaProdotti m;
    m.carica(storia);
    return m;
}

int rigaDi(const GiocoTabelle &g, Prodotto p) {
    for (int k = 0; k < NumRighe; ++k)
        if (g.prodottoRiga(k) == p)
            return k;
    return -1;
}

// A free tile of value v.
int tesseraDi(const GiocoTabelle &g, int v) {
    for (int i = 0; i < NumTessere; ++i)
        if (g.tesseraLibera(i) && g.LblVal[i].Caption.toInt() == v)
            return i;
    return -1;
}

} // namespace

class TestRipasso : public QObject {
    Q_OBJECT

private slots:
    // The icon deals the model's board: rows in table order, slots expecting their
    // products, the tiles carrying exactly those values; the report names it "Ripasso";
    // the table chosen before stays.
    void iconaDistribuisceLaTavola() {
        Partita p;
        MemoriaProdotti m = memoriaConDodici();
        p.gioco.setRipasso(&m);
        p.gioco.adessoMs = [] {
            return Oggi;
        };
        p.gioco.clickPulsante(6);
        const QString prima = p.gioco.Prospetto;
        p.gioco.clickIcona(1);
        GiocoTabelle &g = p.gioco;
        QVERIFY(g.TavolaRipasso);
        QCOMPARE(g.NumTab, 7);
        QCOMPARE(g.Prospetto, prima + QStringLiteral("- Ripasso\r\n"));
        QCOMPARE(g.LblNrTab, QStringLiteral("R"));
        QVERIFY(!g.marcatoreVisibile);
        std::array<Prodotto, RigheRipasso> attese = m.tavola(Oggi);
        std::sort(attese.begin(), attese.end(),
                  [](Prodotto a, Prodotto b) { return a.indice() < b.indice(); });
        QList<int> valoriRighe, valoriTessere;
        for (int k = 0; k < NumRighe; ++k) {
            QCOMPARE(g.prodottoRiga(k), attese[k]);
            QCOMPARE(g.LblTab[k], QString::number(attese[k].tabella));
            QCOMPARE(g.LblTab[k + 11], QStringLiteral("X"));
            QCOMPARE(g.LblTab[k + 22], QString::number(attese[k].fattore));
            QCOMPARE(g.LblRis[k].Tag, QString::number(attese[k].valore()));
            valoriRighe << attese[k].valore();
            valoriTessere << g.LblVal[k].Caption.toInt();
        }
        std::sort(valoriRighe.begin(), valoriRighe.end());
        std::sort(valoriTessere.begin(), valoriTessere.end());
        QCOMPARE(valoriTessere, valoriRighe);
        QVERIFY(rigaDi(g, {2, 6}) >= 0 && rigaDi(g, {3, 4}) >= 0 && rigaDi(g, {4, 3}) >= 0);

        // A table button, the next-table icon and a reset bring tables back.
        g.clickIcona(2);
        QVERIFY(!g.TavolaRipasso);
        QCOMPARE(g.LblTab[0], QStringLiteral("8"));
        QVERIFY(g.Prospetto.endsWith(QStringLiteral("- Ripasso\r\n- Tabellina del 8\r\n")));
    }

    // Tiles of one value look the same: one is right on any free row of its value, and a
    // row once covered takes no second tile. Every drop is kept under its row's own table
    // and factor; a wrong drop on another table's row keeps no factor.
    void dueRigheStessoValore() {
        Partita p;
        MemoriaProdotti m = memoriaConDodici();
        RegistroProva r;
        p.gioco.setRipasso(&m);
        p.gioco.setRegistro(&r);
        p.gioco.adessoMs = [] {
            return Oggi;
        };
        p.gioco.clickIcona(1);
        GiocoTabelle &g = p.gioco;
        const int r26 = rigaDi(g, {2, 6}), r43 = rigaDi(g, {4, 3});

        // The second row of value 12 takes a 12 first.
        const int a = tesseraDi(g, 12);
        lascia(g, a, g.LblRis[r43].r);
        QVERIFY(!g.tesseraLibera(a));
        QCOMPARE(g.LblVal[a].r.Top, float(arrotonda(g.LblRis[r43].r.Top)));
        QCOMPARE(r.gocce.back().tabella, 4);
        QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>(3));
        QCOMPARE(r.gocce.back().valore, 12);
        QVERIFY(r.gocce.back().esatta && r.gocce.back().prima);

        // Another 12 on the covered row is wrong, and kept under its own row, 2 X 6: the
        // row it fell on is of another table, so no factor.
        const int b = tesseraDi(g, 12);
        lascia(g, b, g.LblRis[r43].r);
        QVERIFY(g.tesseraLibera(b));
        QCOMPARE(g.Errori, 1);
        QCOMPARE(r.gocce.back().tabella, 2);
        QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>());
        QVERIFY(!r.gocce.back().esatta);

        // On 2 X 6 it is right, kept as 2 X 6, and no longer a first try.
        lascia(g, b, g.LblRis[r26].r);
        QVERIFY(!g.tesseraLibera(b));
        QCOMPARE(r.gocce.back().tabella, 2);
        QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>(6));
        QVERIFY(r.gocce.back().esatta && !r.gocce.back().prima);

        // The model learnt the first tries as they came: 4 X 3 right, 2 X 6 wrong.
        QCOMPARE(m.stato({4, 3}).prove, 3);
        QCOMPARE(m.stato({2, 6}).prove, 3);
        QCOMPARE(m.stato({2, 6}).ultimaMs, Oggi);

        // The rest of the board right: the finished board is kept as a review board.
        std::set<int> coperte{r43, r26};
        while (primaLibera(g) >= 0) {
            const int i = primaLibera(g);
            int k = 0;
            while (g.LblRis[k].Tag != g.LblVal[i].Caption || coperte.count(k))
                ++k;
            lascia(g, i, g.LblRis[k].r);
            coperte.insert(k);
            QVERIFY(!g.tesseraLibera(i));
            QCOMPARE(r.gocce.back().tabella, g.prodottoRiga(k).tabella);
            QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>(g.prodottoRiga(k).fattore));
        }
        QVERIFY(g.Completa);
        QCOMPARE(r.finite.size(), size_t(1));
        QVERIFY(r.finite.back().ripasso);
        QCOMPARE(r.finite.back().tentativi, 12);
        QCOMPARE(r.finite.back().errori, 1);
        QVERIFY(g.pannelloPunteggio);
    }

    // A wrong drop on a row of the tile's own table keeps that row's factor, as on a table.
    void sbagliataStessaTabella() {
        Partita p;
        MemoriaProdotti m;
        m.carica({}); // a new child: 1 X 0 .. 1 X 10
        RegistroProva r;
        p.gioco.setRipasso(&m);
        p.gioco.setRegistro(&r);
        p.gioco.clickIcona(1);
        GiocoTabelle &g = p.gioco;
        const int i = tesseraDi(g, 4);
        lascia(g, i, g.LblRis[rigaDi(g, {1, 9})].r);
        QCOMPARE(r.gocce.back().tabella, 1);
        QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>(9));
        QCOMPARE(r.gocce.back().valore, 4);
        QVERIFY(!r.gocce.back().esatta);
    }

    // Without Ripasso the icon draws a table as it always did, from the same draws; the
    // instructions and the names are the described ones.
    void senzaRipassoComePrima() {
        Partita con, senza;
        MemoriaProdotti m;
        m.carica({});
        con.gioco.clickIcona(1);
        senza.caso.copione = {0.65};
        senza.gioco.clickIcona(1);
        QVERIFY(!senza.gioco.TavolaRipasso);
        QCOMPARE(senza.gioco.NumTab, 7);
        senza.gioco.clickIcona(5);
        QCOMPARE(senza.gioco.TxtProspettoTesto, testoIstruzioni());
        con.gioco.setRipasso(&m);
        con.gioco.clickIcona(5);
        QCOMPARE(con.gioco.TxtProspettoTesto, testoIstruzioni() + testoIstruzioniRipasso());
    }

    // The window: the icon says what it deals, a mouse click deals the board, the screen
    // reader hears "ripasso" and the rows as spoken products, and the keyboard lays a tile.
    void finestraMouseTastieraLettore() {
        Banco b;
        QVERIFY(b.avvia());
        Tabelle *t = b.finestra.get();
        const QString suggerimento = t->icona(1)->toolTip();
        MemoriaProdotti m;
        m.carica({{{7, 8}, Oggi - Giorno, false}});
        t->gioco().setRipasso(&m);
        t->gioco().adessoMs = [] {
            return Oggi;
        };
        t->aggiornaVista();
        QVERIFY(suggerimento != SuggerimentoRipasso);
        QCOMPARE(t->icona(1)->toolTip(), SuggerimentoRipasso);

        QTest::mouseClick(t->icona(1), Qt::LeftButton);
        GiocoTabelle &g = t->gioco();
        QVERIFY(g.TavolaRipasso);
        const int k78 = rigaDi(g, {7, 8});
        QVERIFY(k78 >= 0);
        QCOMPARE(t->griglia(k78)->text(), QStringLiteral("7"));
        QCOMPARE(t->griglia(k78 + 22)->text(), QStringLiteral("8"));
        const NomiTabelle n = nomiAccessibili(g);
        QCOMPARE(n.caselle[k78], QStringLiteral("7 per 8"));
        QVERIFY(n.finestra.startsWith(QStringLiteral("Numerillo, ripasso:")));
        QCOMPARE(n.NrTab, QStringLiteral("Ripasso"));
        QCOMPARE(t->accessibleDescription(), n.finestra);

        // The 56 tile by keyboard: picked up over the first slot, carried down, laid.
        const int i = tesseraDi(g, 56);
        t->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t));
        t->tessera(i)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t->tessera(i), Qt::Key_Space);
        for (int p = 0; p < k78; ++p)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!g.tesseraLibera(i));
        QCOMPARE(g.Esatti, 1);
        QVERIFY(t->tessera(i)->accessibleName().endsWith(QStringLiteral("posata su 7 per 8")));
        t->gioco().setRipasso(nullptr);
    }
};

QTEST_MAIN(TestRipasso)
#include "tst_ripasso.moc"
