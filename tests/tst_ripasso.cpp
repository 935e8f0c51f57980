// The review board: dealt by the random-table icon for a child with Ripasso on, played as
// a table is (rules, mouse, keyboard, screen reader), every drop kept under its row's own
// table and factor; nothing of it for a child without it.
#include "AspettoTabelle.h"
#include "NomiAccessibili.h"
#include "Partita.h"
#include "Testi.h"

#include <QAccessible>
#include <QLabel>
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

// Every product known (right twice, a week apart, the last yesterday) but `deboli`,
// missed three days ago: a board of products of any tables holding those first, then
// `facili` well-known ones. (The game deals the weakest table; boards of products, which
// hold repeated values, are kept for the simulation to compare and tested here.)
MemoriaProdotti memoriaCon(const std::vector<Prodotto> &deboli, int facili = 3) {
    std::vector<Prova> storia;
    for (int i = 0; i < NumProdotti; ++i) {
        const Prodotto p = Prodotto::daIndice(i);
        const bool debole = std::find(deboli.begin(), deboli.end(), p) != deboli.end();
        storia.push_back({p, Oggi - 8 * Giorno, true});
        storia.push_back({p, debole ? Oggi - 3 * Giorno : Oggi - Giorno, !debole});
    }
    ParametriMemoria par;
    par.facili = facili;
    par.prodottiSparsi = true;
    MemoriaProdotti m(par);
    m.carica(storia);
    return m;
}

// A board holding three rows of value 12: 2 X 6, 3 X 4 and 4 X 3.
MemoriaProdotti memoriaConDodici() {
    return memoriaCon({{2, 6}, {3, 4}, {4, 3}});
}

Prodotto leggiProdotto(const QString &testo) {
    const QStringList parti = testo.split(QLatin1Char('x'));
    return {parti.at(0).toInt(), parti.at(1).toInt()};
}

// Whether a laid tile covers row k.
bool coperta(const GiocoTabelle &g, int k) {
    const Rett &c = g.stato().LblRis[k].r;
    for (int i = 0; i < NumTessere; ++i)
        if (!g.tesseraLibera(i) && g.stato().LblVal[i].r.Top == float(arrotonda(c.Top)) &&
            g.stato().LblVal[i].r.Left == float(arrotonda(c.Left)))
            return true;
    return false;
}

// The n-th tile (0, 1, ...) of value v in tile order, free or laid.
int ennesimaTessera(const GiocoTabelle &g, int v, int n) {
    for (int i = 0; i < NumTessere; ++i)
        if (g.stato().LblVal[i].Caption.toInt() == v && n-- == 0)
            return i;
    return -1;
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
        if (g.tesseraLibera(i) && g.stato().LblVal[i].Caption.toInt() == v)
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
        p.gioco.clickIcona(Icona::Caso);
        GiocoTabelle &g = p.gioco;
        QVERIFY(g.stato().TavolaRipasso);
        QCOMPARE(g.stato().NumTab, 7);
        // Tables dealt and never played leave no header: the report begins with the board.
        QCOMPARE(g.stato().Prospetto, QStringLiteral("- Ripasso\r\n"));
        QCOMPARE(didascaliaLabel6(g.stato()), QStringLiteral("Ripasso"));
        QCOMPARE(g.stato().LblNrTab, QString()); // rows of many tables
        QVERIFY(!g.stato().marcatoreVisibile);
        std::array<Prodotto, RigheRipasso> attese = m.tavola(Oggi);
        std::sort(attese.begin(), attese.end(),
                  [](Prodotto a, Prodotto b) { return a.indice() < b.indice(); });
        QList<int> valoriRighe, valoriTessere;
        for (int k = 0; k < NumRighe; ++k) {
            QCOMPARE(g.prodottoRiga(k), attese[k]);
            QCOMPARE(g.stato().LblTab[k], QString::number(attese[k].tabella));
            QCOMPARE(g.stato().LblTab[k + 11], QStringLiteral("X"));
            QCOMPARE(g.stato().LblTab[k + 22], QString::number(attese[k].fattore));
            QCOMPARE(g.stato().LblRis[k].Tag, QString::number(attese[k].valore()));
            valoriRighe << attese[k].valore();
            valoriTessere << g.stato().LblVal[k].Caption.toInt();
        }
        std::sort(valoriRighe.begin(), valoriRighe.end());
        std::sort(valoriTessere.begin(), valoriTessere.end());
        QCOMPARE(valoriTessere, valoriRighe);
        QVERIFY(rigaDi(g, {2, 6}) >= 0 && rigaDi(g, {3, 4}) >= 0 && rigaDi(g, {4, 3}) >= 0);

        // A table button, the next-table icon and a reset bring tables back.
        g.clickIcona(Icona::Sequenza);
        QVERIFY(!g.stato().TavolaRipasso);
        QCOMPARE(g.stato().LblTab[0], QStringLiteral("8"));
        QVERIFY(g.stato().Prospetto.endsWith(QStringLiteral("- Ripasso\r\n- Tabellina del 8\r\n")));
        QCOMPARE(didascaliaLabel6(g.stato()), QStringLiteral("Tabellina del numero"));
        QCOMPARE(g.stato().LblNrTab, QStringLiteral("8"));

        // A table played keeps its header; the next board follows it.
        posaSbagliata(g, 0);
        g.clickIcona(Icona::Caso);
        QVERIFY(g.stato().Prospetto.endsWith(QStringLiteral("- Tabellina del 8\r\n- Ripasso\r\n")));
    }

    // As the game deals it: the child's weakest table, whole, in order, "Ripasso" over its
    // number, for the eye and for screen readers.
    void tabellaPiuDeboleComeTavola() {
        std::vector<Prova> storia;
        for (int i = 0; i < NumProdotti; ++i) {
            const Prodotto p = Prodotto::daIndice(i);
            storia.push_back({p, Oggi - (p.tabella == 8 ? 30 : 1) * Giorno, true});
        }
        MemoriaProdotti m;
        m.carica(storia);
        Partita p;
        p.gioco.setRipasso(&m);
        p.gioco.adessoMs = [] {
            return Oggi;
        };
        p.gioco.clickIcona(Icona::Caso);
        const GiocoTabelle &g = p.gioco;
        QVERIFY(g.stato().TavolaRipasso);
        for (int k = 0; k < NumRighe; ++k)
            QCOMPARE(g.prodottoRiga(k), (Prodotto{8, k}));
        QCOMPARE(didascaliaLabel6(g.stato()), QStringLiteral("Ripasso"));
        QCOMPARE(g.stato().LblNrTab, QStringLiteral("8"));
        QCOMPARE(nomiAccessibili(g).NrTab, QStringLiteral("Ripasso, tabellina del 8"));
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
        p.gioco.clickIcona(Icona::Caso);
        GiocoTabelle &g = p.gioco;
        const int r26 = rigaDi(g, {2, 6}), r43 = rigaDi(g, {4, 3});

        // The second row of value 12 takes a 12 first.
        const int a = tesseraDi(g, 12);
        lascia(g, a, g.stato().LblRis[r43].r);
        QVERIFY(!g.tesseraLibera(a));
        QCOMPARE(g.stato().LblVal[a].r.Top, float(arrotonda(g.stato().LblRis[r43].r.Top)));
        QCOMPARE(r.gocce.back().tabella, 4);
        QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>(3));
        QCOMPARE(r.gocce.back().valore, 12);
        QVERIFY(r.gocce.back().esatta && r.gocce.back().prima);

        // Another 12 on the covered row is wrong, and kept under its own row, 2 X 6: the
        // row it fell on is of another table, so no factor.
        const int b = tesseraDi(g, 12);
        lascia(g, b, g.stato().LblRis[r43].r);
        QVERIFY(g.tesseraLibera(b));
        QCOMPARE(g.stato().Errori, 1);
        QCOMPARE(r.gocce.back().tabella, 2);
        QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>());
        QVERIFY(!r.gocce.back().esatta);

        // On 2 X 6 it is right, kept as 2 X 6, and no longer a first try.
        lascia(g, b, g.stato().LblRis[r26].r);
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
            while (g.stato().LblRis[k].Tag != g.stato().LblVal[i].Caption || coperte.count(k))
                ++k;
            lascia(g, i, g.stato().LblRis[k].r);
            coperte.insert(k);
            QVERIFY(!g.tesseraLibera(i));
            QCOMPARE(r.gocce.back().tabella, g.prodottoRiga(k).tabella);
            QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>(g.prodottoRiga(k).fattore));
        }
        QVERIFY(g.stato().Completa);
        QCOMPARE(r.finite.size(), size_t(1));
        QVERIFY(r.finite.back().ripasso);
        QCOMPARE(r.finite.back().tentativi, 12);
        QCOMPARE(r.finite.back().errori, 1);
        QVERIFY(g.stato().pannelloPunteggio);
    }

    // The first try is the row's, the product's: whatever order the tiles come in, each
    // product of a board or a table gets exactly one in the record and in the model, wrong
    // when the first drop charged to its row was wrong. A tile let go on no slot (a slip)
    // is an attempt and an error as ever but no first try; the last tile, with one free
    // slot left, is none either. A step "12b>3x4" lays the second tile of value 12 (in
    // tile order) on the row of 3 X 4, "12b>-" lets it go away from every slot; then the
    // free rows take a tile of their value each, first row first ("ordine") or last row
    // first ("contrario").
    void primaProvaPerRiga_data() {
        QTest::addColumn<int>("tabella"); // 0: the review board below
        QTest::addColumn<QString>("passi");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QString>("senzaPrima"); // the product filled by the last tile
        QTest::addColumn<QString>("sbagliate");  // products whose first try was wrong
        // The board: 1x0 1x1 1x2 1x3 2x6 3x1 3x4 4x3 5x0 7x0 9x9, values 0 1 2 3 12 3 12 12
        // 0 0 81: three 0s, two 3s, three 12s.
        QTest::newRow("board in order") << 0 << ""
                                        << "ordine"
                                        << "9x9"
                                        << "";
        QTest::newRow("board last row first") << 0 << ""
                                              << "contrario"
                                              << "1x0"
                                              << "";
        QTest::newRow("12: A wrong, B right, A on another row")
            << 0 << "12a>9x9 12b>2x6 12a>3x4 12c>4x3"
            << "ordine"
            << "9x9"
            << "2x6";
        QTest::newRow("12: the second row covered first, then a 12 on it")
            << 0 << "12a>4x3 12b>4x3 12b>2x6"
            << "contrario"
            << "1x0"
            << "2x6";
        QTest::newRow("0s crossed") << 0 << "0a>9x9 0b>7x0 0a>1x0 0c>5x0"
                                    << "ordine"
                                    << "9x9"
                                    << "1x0";
        // A wrong drop is charged to the first free row of its value: all three to 1 X 0.
        QTest::newRow("0s each wrong once, reversed")
            << 0 << "0c>1x1 0b>1x1 0a>1x1 0a>7x0 0b>5x0 0c>1x0"
            << "contrario"
            << "1x1"
            << "1x0";
        QTest::newRow("3s after slips") << 0 << "3a>- 3a>- 3b>1x3 3a>3x1"
                                        << "ordine"
                                        << "9x9"
                                        << "";
        QTest::newRow("wrong, slip, then right on another row") << 0 << "12a>1x0 12a>- 12a>3x4"
                                                                << "ordine"
                                                                << "9x9"
                                                                << "2x6";
        QTest::newRow("last row missed first") << 0 << "81a>1x0"
                                               << "ordine"
                                               << ""
                                               << "9x9";
        QTest::newRow("last tile missed, then laid")
            << 0
            << "0a>1x0 1a>1x1 2a>1x2 3a>1x3 12a>2x6 3b>3x1 12b>3x4 12c>4x3 0b>5x0 0c>7x0 "
               "81a>1x0 81a>-"
            << "ordine"
            << "9x9"
            << "";
        QTest::newRow("table 1 in order") << 1 << ""
                                          << "ordine"
                                          << "1x10"
                                          << "";
        QTest::newRow("table 1: wrong, slips, reversed")
            << 1 << "5a>1x6 5a>- 6a>1x5 0a>1x1 0a>1x0 10a>-"
            << "contrario"
            << "1x1"
            << "1x5 1x6 1x0";
        QTest::newRow("table 7: 56 slipped, then wrong") << 7 << "56a>- 56a>7x9"
                                                         << "ordine"
                                                         << "7x10"
                                                         << "7x8";
    }

    void primaProvaPerRiga() {
        QFETCH(int, tabella);
        QFETCH(QString, passi);
        QFETCH(QString, fine);
        QFETCH(QString, senzaPrima);
        QFETCH(QString, sbagliate);
        Partita p;
        MemoriaProdotti m = memoriaCon({{1, 0},
                                        {1, 1},
                                        {1, 2},
                                        {1, 3},
                                        {2, 6},
                                        {3, 1},
                                        {3, 4},
                                        {4, 3},
                                        {5, 0},
                                        {7, 0},
                                        {9, 9}},
                                       0);
        RegistroProva r;
        GiocoTabelle &g = p.gioco;
        g.setRipasso(&m);
        g.setRegistro(&r);
        g.adessoMs = [] {
            return Oggi;
        };
        if (tabella == 0)
            g.clickIcona(Icona::Caso);
        else
            g.clickPulsante(tabella - 1);
        QCOMPARE(g.stato().TavolaRipasso, tabella == 0);
        if (g.stato().TavolaRipasso)
            QCOMPARE(g.prodottoRiga(NumRighe - 1), (Prodotto{9, 9}));
        std::array<int, NumProdotti> proveDavanti{};
        for (int i = 0; i < NumProdotti; ++i)
            proveDavanti[i] = m.stato(Prodotto::daIndice(i)).prove;

        int mosse = 0;
        for (const QString &passo : passi.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parti = passo.split(QLatin1Char('>'));
            const QString tessera = parti.at(0);
            const int i =
                ennesimaTessera(g, tessera.chopped(1).toInt(), tessera.back().toLatin1() - 'a');
            QVERIFY2(i >= 0 && g.tesseraLibera(i), qPrintable(passo));
            if (parti.at(1) == QStringLiteral("-")) {
                lascia(g, i, g.posizioneAttesa(i));
                QCOMPARE(r.gocce.back().fattore, std::optional<int32_t>());
            } else {
                const int k = rigaDi(g, leggiProdotto(parti.at(1)));
                QVERIFY2(k >= 0, qPrintable(passo));
                lascia(g, i, g.stato().LblRis[k].r);
            }
            ++mosse;
        }
        while (primaLibera(g) >= 0) {
            int k = fine == QStringLiteral("ordine") ? 0 : NumRighe - 1;
            while (coperta(g, k))
                k += fine == QStringLiteral("ordine") ? 1 : -1;
            const int i = ennesimaTessera(g, g.prodottoRiga(k).valore(), 0);
            int libera = i;
            while (!g.tesseraLibera(libera) ||
                   g.stato().LblVal[libera].Caption != g.stato().LblVal[i].Caption)
                ++libera;
            lascia(g, libera, g.stato().LblRis[k].r);
            QVERIFY(!g.tesseraLibera(libera));
            ++mosse;
        }
        // The game counted every drop as it always has, slips among the errors.
        QVERIFY(g.stato().Completa);
        QCOMPARE(g.stato().Tentativi, mosse);
        QCOMPARE(g.stato().Errori, mosse - NumTessere);
        QCOMPARE(int(r.gocce.size()), mosse);

        std::vector<Prodotto> senza, errate;
        for (const QString &t : senzaPrima.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            senza.push_back(leggiProdotto(t));
        for (const QString &t : sbagliate.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            errate.push_back(leggiProdotto(t));
        const auto tra = [](const std::vector<Prodotto> &v, Prodotto x) {
            return std::find(v.begin(), v.end(), x) != v.end();
        };
        int primeTutte = 0;
        for (const Goccia &d : r.gocce)
            primeTutte += d.prima ? 1 : 0;
        int attese = 0;
        for (int k = 0; k < NumRighe; ++k) {
            const Prodotto riga = g.prodottoRiga(k);
            const QString nome = QStringLiteral("%1 X %2").arg(riga.tabella).arg(riga.fattore);
            std::vector<Goccia> prime;
            for (const Goccia &d : r.gocce)
                if (d.prima && prodottoDi(d.tabella, d.valore) == riga)
                    prime.push_back(d);
            const int attesa = tra(senza, riga) ? 0 : 1;
            attese += attesa;
            QVERIFY2(int(prime.size()) == attesa, qPrintable(nome));
            if (attesa)
                QVERIFY2(prime.front().esatta == !tra(errate, riga), qPrintable(nome));
            // The model learnt exactly those.
            QVERIFY2(m.stato(riga).prove - proveDavanti[riga.indice()] == attesa, qPrintable(nome));
        }
        QCOMPARE(primeTutte, attese);
    }

    // A wrong drop on a row of the tile's own table keeps that row's factor, as on a table.
    void sbagliataStessaTabella() {
        Partita p;
        MemoriaProdotti m;
        m.carica({}); // a new child: 1 X 0 .. 1 X 10
        RegistroProva r;
        p.gioco.setRipasso(&m);
        p.gioco.setRegistro(&r);
        p.gioco.clickIcona(Icona::Caso);
        GiocoTabelle &g = p.gioco;
        const int i = tesseraDi(g, 4);
        lascia(g, i, g.stato().LblRis[rigaDi(g, {1, 9})].r);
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
        con.gioco.clickIcona(Icona::Caso);
        senza.caso.copione = {0.65};
        senza.gioco.clickIcona(Icona::Caso);
        QVERIFY(!senza.gioco.stato().TavolaRipasso);
        QCOMPARE(senza.gioco.stato().NumTab, 7);
        senza.gioco.clickIcona(Icona::Spiegazioni);
        QCOMPARE(senza.gioco.stato().TxtProspettoTesto, testoIstruzioni());
        con.gioco.setRipasso(&m);
        con.gioco.clickIcona(Icona::Spiegazioni);
        QCOMPARE(con.gioco.stato().TxtProspettoTesto, testoIstruzioni() + testoIstruzioniRipasso());
    }

    // The window: the icon says what it deals, a mouse click deals the board, the screen
    // reader hears "ripasso" and the rows as spoken products, and the keyboard lays a tile.
    void finestraMouseTastieraLettore() {
        Banco b;
        QVERIFY(b.avvia());
        Tabelle *t = b.finestra.get();
        const QString suggerimento = t->icona(1)->toolTip();
        MemoriaProdotti m = memoriaCon({{7, 8}});
        t->gioco().setRipasso(&m);
        t->gioco().adessoMs = [] {
            return Oggi;
        };
        t->aggiornaVista();
        QVERIFY(suggerimento != SuggerimentoRipasso);
        QCOMPARE(t->icona(1)->toolTip(), SuggerimentoRipasso);
        QCOMPARE(QAccessible::queryAccessibleInterface(t->icona(1))->text(QAccessible::Name),
                 QStringLiteral("Ripassa la tabellina che ricordi meno"));

        QTest::mouseClick(t->icona(1), Qt::LeftButton);
        GiocoTabelle &g = t->gioco();
        QVERIFY(g.stato().TavolaRipasso);
        const int k78 = rigaDi(g, {7, 8});
        QVERIFY(k78 >= 0);
        QCOMPARE(t->griglia(k78)->text(), QStringLiteral("7"));
        QCOMPARE(t->griglia(k78 + 22)->text(), QStringLiteral("8"));
        const NomiTabelle n = nomiAccessibili(g);
        QCOMPARE(n.caselle[k78], QStringLiteral("7 per 8"));
        QVERIFY(n.finestra.startsWith(QStringLiteral("Numerillo, ripasso:")));
        QCOMPARE(n.NrTab, QStringLiteral("Ripasso"));
        QCOMPARE(static_cast<QLabel *>(t->elemento(QStringLiteral("Label6")))->text(),
                 QStringLiteral("Ripasso"));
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
        QCOMPARE(g.stato().Esatti, 1);
        QVERIFY(t->tessera(i)->accessibleName().endsWith(QStringLiteral("posata su 7 per 8")));
        // Its progress and its end are heard as a table's are.
        QVERIFY(QApplication::focusWidget()->accessibleName().startsWith(
            QStringLiteral("Giusto: 56 su 7 per 8. Ne mancano 10. ")));
        while (libere(g) > 0) {
            const int j = primaLibera(g);
            t->tessera(j)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(t->tessera(j), Qt::Key_Space);
            for (int p = 0; p < NumRighe && g.stato().LblRis[g.stato().RigaTastiera].Tag !=
                                                g.stato().LblVal[j].Caption;
                 ++p)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        QVERIFY(g.stato().Completa);
        QVERIFY(QApplication::focusWidget()->accessibleName().contains(
            QStringLiteral(". Ripasso finito. Punti globali 10 su 10: 11 tentativi, nessun errore, "
                           "11 esatti. ")));
        t->gioco().setRipasso(nullptr);
    }
};

QTEST_MAIN(TestRipasso)
#include "tst_ripasso.moc"
