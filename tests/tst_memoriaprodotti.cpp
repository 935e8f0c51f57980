// The model of a child's memory and the review board chosen from it, on hand-made
// histories.
#include "MemoriaProdotti.h"

#include <QTest>
#include <algorithm>

using namespace numerillo;

namespace {

constexpr int64_t Minuto = 60'000;
constexpr int64_t Giorno = 86'400'000;
constexpr int64_t Oggi = 1'780'000'000'000; // any day

Prova prova(int tabella, int fattore, int64_t quando, bool esatta) {
    return {{tabella, fattore}, quando, esatta};
}

int posto(const std::array<Prodotto, RigheRipasso> &tavola, Prodotto p) {
    const auto it = std::find(tavola.begin(), tavola.end(), p);
    return it == tavola.end() ? -1 : int(it - tavola.begin());
}

// Boards of eleven products of any tables.
ParametriMemoria sparsi() {
    ParametriMemoria p;
    p.prodottiSparsi = true;
    return p;
}

// Every product tried once, right, `giorni` ago: a child with a known past.
std::vector<Prova> tuttiGiusti(int64_t quando) {
    std::vector<Prova> storia;
    for (int i = 0; i < NumProdotti; ++i)
        storia.push_back({Prodotto::daIndice(i), quando, true});
    return storia;
}

} // namespace

class TestMemoriaProdotti : public QObject {
    Q_OBJECT

private slots:
    // A product missed yesterday is reviewed before one known right for a month.
    void sbagliatoIeriPrimaDiConosciuto() {
        std::vector<Prova> storia;
        for (int g = 30; g >= 2; g -= 4)
            storia.push_back(prova(6, 6, Oggi - g * Giorno, true));
        storia.push_back(prova(7, 8, Oggi - Giorno, false));
        MemoriaProdotti m(sparsi());
        m.carica(storia);
        QVERIFY(*m.richiamo({7, 8}, Oggi) < *m.richiamo({6, 6}, Oggi));
        QVERIFY(m.dovuto({7, 8}, Oggi));
        QVERIFY(!m.dovuto({6, 6}, Oggi));
        const auto tavola = m.tavola(Oggi);
        QCOMPARE(tavola[0], (Prodotto{7, 8}));
        QVERIFY(posto(tavola, {6, 6}) > posto(tavola, {7, 8}));
    }

    // Five right tries spread over two weeks hold longer than five within a minute: the
    // spacing is what makes memory last.
    void distanziatoDuraDiPiu() {
        MemoriaProdotti m;
        std::vector<Prova> storia;
        for (int i = 0; i < 5; ++i) {
            storia.push_back(
                prova(3, 4, Oggi - 14 * Giorno + i * 3 * Giorno + i * Giorno / 2, true));
            storia.push_back(prova(9, 7, Oggi - i * Minuto / 5, true));
        }
        m.carica(storia);
        const StatoProdotto &distanziato = m.stato({3, 4});
        const StatoProdotto &ammassato = m.stato({9, 7});
        QCOMPARE(distanziato.prove, 5);
        QCOMPARE(ammassato.prove, 5);
        QVERIFY2(distanziato.stabilita > 3 * ammassato.stabilita,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(distanziato.stabilita)
                                .arg(ammassato.stabilita)));
        // A week on, the crammed one is due and the spaced one is not.
        const int64_t dopo = Oggi + 7 * Giorno;
        QVERIFY(m.dovuto({9, 7}, dopo));
        QVERIFY(!m.dovuto({3, 4}, dopo));
    }

    // Recall falls with time, and a wrong try brings it down more than a right one.
    void richiamoCalaEDipendeDallEsito() {
        MemoriaProdotti m;
        m.carica({prova(2, 3, Oggi, true), prova(2, 4, Oggi, false)});
        QVERIFY(!m.richiamo({2, 5}, Oggi).has_value());
        const double subito = *m.richiamo({2, 3}, Oggi);
        QCOMPARE(subito, 1.0);
        QVERIFY(*m.richiamo({2, 3}, Oggi + Giorno) > *m.richiamo({2, 3}, Oggi + 10 * Giorno));
        QVERIFY(*m.richiamo({2, 4}, Oggi + Giorno) < *m.richiamo({2, 3}, Oggi + Giorno));
        // The stability is the day the recall reaches 0.9.
        const double s = m.stabilitaEfficace({2, 3});
        QCOMPARE(*m.richiamo({2, 3}, Oggi + int64_t(s * Giorno)), 0.9);
    }

    // The history may come in any order: the model follows the times.
    void ordineDellaStoriaIndifferente() {
        std::vector<Prova> storia{
            prova(4, 4, Oggi - 9 * Giorno, true), prova(4, 4, Oggi - 2 * Giorno, false),
            prova(5, 2, Oggi - 5 * Giorno, true), prova(4, 4, Oggi - 6 * Giorno, true)};
        MemoriaProdotti a;
        a.carica(storia);
        std::reverse(storia.begin(), storia.end());
        MemoriaProdotti b;
        b.carica(storia);
        QCOMPARE(*a.richiamo({4, 4}, Oggi), *b.richiamo({4, 4}, Oggi));
        QCOMPARE(a.stato({4, 4}).ultimaMs, Oggi - 2 * Giorno);
    }

    // A new child gets the first products in table order; one who has tried a few gets
    // those due first, then the untried ones in order.
    void bambinoNuovoInOrdine() {
        MemoriaProdotti m(sparsi());
        m.carica({});
        const auto tavola = m.tavola(Oggi);
        for (int k = 0; k < RigheRipasso; ++k)
            QCOMPARE(tavola[k], (Prodotto{1, k}));
        QCOMPARE(m.dovuti(Oggi), 0);

        m.carica({prova(8, 7, Oggi - 3 * Giorno, false), prova(1, 0, Oggi - Giorno, true)});
        const auto seconda = m.tavola(Oggi);
        QCOMPARE(seconda[0], (Prodotto{8, 7}));
        QCOMPARE(seconda[1], (Prodotto{1, 1})); // 1 X 0 is well known: at the end
        QCOMPARE(seconda[RigheRipasso - 1], (Prodotto{1, 0}));
    }

    // The board keeps a few well-known products, never holds one twice, and puts the
    // products due before the known ones whatever their table, the most forgotten first.
    void tavolaVincibileESenzaDoppi() {
        // Everything right about a year ago, a day apart from one product to the next, then
        // refreshed yesterday save the first 20: more due than a board holds, each with a
        // recall of its own, the lowest the one tried longest ago.
        std::vector<Prova> storia;
        for (int i = 0; i < NumProdotti; ++i)
            storia.push_back({Prodotto::daIndice(i), Oggi - (365 - i) * Giorno, true});
        for (int i = 20; i < NumProdotti; ++i)
            storia.push_back({Prodotto::daIndice(i), Oggi - Giorno, true});
        MemoriaProdotti m(sparsi());
        m.carica(storia);
        QCOMPARE(m.dovuti(Oggi), 20);
        const auto tavola = m.tavola(Oggi);
        for (int k = 0; k < RigheRipasso; ++k) {
            QCOMPARE(std::count(tavola.begin(), tavola.end(), tavola[k]), 1);
            const bool dovuto = k < RigheRipasso - ParametriMemoria{}.facili;
            QCOMPARE(m.dovuto(tavola[k], Oggi), dovuto);
            if (dovuto)
                QCOMPARE(tavola[k], Prodotto::daIndice(k));
        }
    }

    // Within one sitting a product just tried, even one just missed and so the weakest
    // of all a day on, waits until the others have had their turn: boards played one after
    // another show every product before any comes back.
    void appenaProvatoAspetta() {
        MemoriaProdotti m(sparsi());
        m.carica(tuttiGiusti(Oggi - 60 * Giorno)); // everything due today
        int64_t ora = Oggi;
        m.aggiungi(prova(7, 8, ora, false));
        ora += Minuto;
        std::array<int, NumProdotti> volte{};
        for (int t = 0; volte[(Prodotto{7, 8}).indice()] == 0; ++t) {
            QVERIFY(t < 20);
            const auto tavola = m.tavola(ora);
            for (const Prodotto &p : tavola) {
                ++volte[p.indice()];
                m.aggiungi({p, ora, true});
                ora += 6'000;
            }
        }
        // By the board that brings it back, every product has been on one.
        QCOMPARE(std::count(volte.begin(), volte.end(), 0), 0);
    }

    // A child who forgets fast is fitted a smaller factor than one who remembers: the same
    // tries then make his products due sooner.
    void fattoreAdattatoAlBambino() {
        std::vector<Prova> smemorato;
        std::vector<Prova> tenace;
        for (int i = 0; i < 60; ++i) {
            const Prodotto p = Prodotto::daIndice(i);
            for (int g = 0; g < 4; ++g) {
                const int64_t quando = Oggi - (40 - 8 * g) * Giorno;
                smemorato.push_back({p, quando, g == 0});
                tenace.push_back({p, quando, true});
            }
        }
        MemoriaProdotti a;
        a.carica(smemorato);
        MemoriaProdotti b;
        b.carica(tenace);
        for (int t = 1; t <= 5; ++t)
            QVERIFY2(a.fattoreTabella(t) < b.fattoreTabella(t),
                     qPrintable(QStringLiteral("table %1: %2 against %3")
                                    .arg(t)
                                    .arg(a.fattoreTabella(t))
                                    .arg(b.fattoreTabella(t))));
        // With no repeated tries there is nothing to fit: the parameters stand as they are.
        MemoriaProdotti c;
        c.carica(tuttiGiusti(Oggi));
        for (int t = 1; t <= 10; ++t)
            QCOMPARE(c.fattoreTabella(t), 1.0);
    }

    // One product missed again and again speaks of that product, not of the child: a well
    // known product of another table keeps its stability and its recall, whereas one
    // factor for the whole child would pull it down.
    void unProdottoNonTiraGiuGliAltri() {
        std::vector<Prova> storia;
        for (int g = 20; g >= 4; g -= 16)
            storia.push_back(prova(2, 3, Oggi - g * Giorno, true));
        for (int i = 0; i < NumProdotti; ++i)
            storia.push_back({Prodotto::daIndice(i), Oggi - 60 * Giorno, true});
        std::vector<Prova> conErrori = storia;
        for (int g = 59; g >= 1; g -= 2)
            conErrori.push_back(prova(7, 8, Oggi - g * Giorno, false));
        for (const bool perTabella : {true, false}) {
            ParametriMemoria par;
            par.fattorePerTabella = perTabella;
            MemoriaProdotti senza(par);
            senza.carica(storia);
            MemoriaProdotti con(par);
            con.carica(conErrori);
            const double s = senza.stabilitaEfficace({2, 3}), c = con.stabilitaEfficace({2, 3});
            const QString figure = QStringLiteral("%1 against %2 days").arg(c).arg(s);
            if (perTabella) {
                QVERIFY2(c == s, qPrintable(figure));
                QCOMPARE(*con.richiamo({2, 3}, Oggi + 9 * Giorno),
                         *senza.richiamo({2, 3}, Oggi + 9 * Giorno));
                QVERIFY(con.dovuto({7, 8}, Oggi));
            } else {
                QVERIFY2(c < 0.8 * s, qPrintable(figure));
            }
        }
    }

    // A board is the child's weakest table, whole and in order: a new child's tables come
    // in order, a table never tried before one tried, the table whose products are furthest
    // forgotten before the others, and a table played in the last half hour waits.
    void tabellaPiuDebole() {
        MemoriaProdotti m;
        m.carica({});
        for (int k = 0; k < RigheRipasso; ++k)
            QCOMPARE(m.tavola(Oggi)[k], (Prodotto{1, k}));

        // Every table tried; table 8 a month ago, 3 a week ago, the rest yesterday.
        std::vector<Prova> storia;
        for (int i = 0; i < NumProdotti; ++i) {
            const Prodotto p = Prodotto::daIndice(i);
            const int giorni = p.tabella == 8 ? 30 : p.tabella == 3 ? 7 : 1;
            storia.push_back({p, Oggi - giorni * Giorno, true});
        }
        storia.push_back(prova(6, 4, Oggi - Giorno, false));
        m.carica(storia);
        QCOMPARE(m.tabellaPiuDebole(Oggi), 8);
        const auto tavola = m.tavola(Oggi);
        for (int k = 0; k < RigheRipasso; ++k)
            QCOMPARE(tavola[k], (Prodotto{8, k}));
        // Table 8 just played waits: 3 comes next.
        for (int f = 0; f <= 10; ++f)
            m.aggiungi(prova(8, f, Oggi, true));
        QCOMPARE(m.tabellaPiuDebole(Oggi + Minuto), 3);
        // One never tried goes first.
        storia.erase(std::remove_if(storia.begin(), storia.end(),
                                    [](const Prova &p) { return p.prodotto.tabella == 10; }),
                     storia.end());
        m.carica(storia);
        QCOMPARE(m.tabellaPiuDebole(Oggi), 10);
    }

    // A table is just played when any of its products was tried in the last half hour,
    // not when one given product was: it waits though it is still the weakest (its recent
    // tries were missed), whichever of its products were the recent ones.
    void appenaGiocataAspetta_data() {
        QTest::addColumn<QList<int>>("recenti"); // the factors of table 8 tried minutes ago
        QTest::newRow("all but X 10") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("all but X 0") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("X 0 alone") << QList<int>{0};
        QTest::newRow("X 5 alone") << QList<int>{5};
        QTest::newRow("X 10 alone") << QList<int>{10};
    }
    void appenaGiocataAspetta() {
        QFETCH(QList<int>, recenti);
        // Every table tried yesterday, table 8 a month ago: 8 is the weakest.
        std::vector<Prova> storia;
        for (int i = 0; i < NumProdotti; ++i) {
            const Prodotto p = Prodotto::daIndice(i);
            storia.push_back({p, Oggi - (p.tabella == 8 ? 30 : 1) * Giorno, true});
        }
        MemoriaProdotti m;
        m.carica(storia);
        QCOMPARE(m.tabellaPiuDebole(Oggi), 8);
        for (const int f : recenti)
            m.aggiungi(prova(8, f, Oggi - 5 * Minuto, false));
        // Still the weakest by its recall...
        std::array<double, 10> somme{};
        for (int t = 1; t <= 10; ++t)
            for (int f = 0; f <= 10; ++f)
                somme[size_t(t - 1)] += *m.richiamo({t, f}, Oggi);
        QCOMPARE(int(std::min_element(somme.begin(), somme.end()) - somme.begin()) + 1, 8);
        // ...and waiting its turn, until the half hour is past.
        QVERIFY(m.tabellaPiuDebole(Oggi) != 8);
        QCOMPARE(m.tavola(Oggi)[0].tabella, m.tabellaPiuDebole(Oggi));
        QCOMPARE(m.tabellaPiuDebole(Oggi + 30 * Minuto), 8);
    }

    // Each table has its own forgetting speed, whichever table a child forgets faster: the
    // others' speeds, stabilities and recalls are exactly those of the same history without
    // that table's misses, and the table itself gets a faster one.
    void fattoreDiOgniTabella() {
        std::vector<Prova> storia = tuttiGiusti(Oggi - 60 * Giorno);
        for (int t = 1; t <= 10; ++t)
            for (const int g : {20, 4})
                storia.push_back(prova(t, 3, Oggi - g * Giorno, true));
        MemoriaProdotti senza;
        senza.carica(storia);
        for (int lenta = 1; lenta <= 10; ++lenta) {
            std::vector<Prova> conErrori = storia;
            for (int f = 0; f <= 10; ++f)
                for (int g = 50; g >= 2; g -= 12)
                    conErrori.push_back(prova(lenta, f, Oggi - g * Giorno - f * Minuto, false));
            MemoriaProdotti con;
            con.carica(conErrori);
            const QString dove = QStringLiteral("table %1 forgotten").arg(lenta);
            QVERIFY2(con.fattoreTabella(lenta) < senza.fattoreTabella(lenta),
                     qPrintable(dove + QStringLiteral(": %1 against %2")
                                           .arg(con.fattoreTabella(lenta))
                                           .arg(senza.fattoreTabella(lenta))));
            for (int t = 1; t <= 10; ++t) {
                if (t == lenta)
                    continue;
                QVERIFY2(con.fattoreTabella(t) == senza.fattoreTabella(t),
                         qPrintable(dove + QStringLiteral(", table %1").arg(t)));
                for (int f = 0; f <= 10; ++f) {
                    QVERIFY2(con.stabilitaEfficace({t, f}) == senza.stabilitaEfficace({t, f}),
                             qPrintable(dove + QStringLiteral(", %1 X %2").arg(t).arg(f)));
                    QCOMPARE(*con.richiamo({t, f}, Oggi + 9 * Giorno),
                             *senza.richiamo({t, f}, Oggi + 9 * Giorno));
                }
            }
        }
    }

    // A try added during play moves the model at once.
    void aggiuntaInGioco() {
        const std::vector<Prova> storia{prova(7, 8, Oggi - 5 * Giorno, true)};
        MemoriaProdotti m;
        m.carica(storia);
        const double prima = m.stato({7, 8}).stabilita;
        m.aggiungi(prova(7, 8, Oggi, false));
        QCOMPARE(m.stato({7, 8}).prove, 2);
        QVERIFY(m.stato({7, 8}).stabilita < prima);
        QCOMPARE(m.stato({7, 8}).ultimaMs, Oggi);
        QVERIFY(m.dovuto({7, 8}, Oggi + 2 * Giorno));
    }
};

QTEST_GUILESS_MAIN(TestMemoriaProdotti)
#include "tst_memoriaprodotti.moc"
