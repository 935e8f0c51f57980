// The store and what is derived from it, with the real writer: the sums per child and
// product that "Tutti i bambini" reads equal a recount of the drops (after random play,
// after a removal, after migrating a file with history); a child removed while playing
// hands the rest of his game to "Senza nome"; bambini.json follows the store (a stale or
// unwritable list, a store begun anew, a school class's children).
#include "ArchivioDiProva.h"
#include "ElencoBambini.h"
#include "GestioneBambini.h"
#include "LetturaProgressi.h"
#include "ParoleArchivio.h"
#include "ParoleBambini.h"
#include "ProcessoProva.h"
#include "StoriaProva.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

const QString Vista = QStringLiteral("vista");

// The sums as kept and as counted again from the drops, each row as text, in one order.
struct Confronto {
    QStringList tenute, contate;
};

QStringList righe(QSqlDatabase db, const QString &sql) {
    QSqlQuery q(db);
    QStringList r;
    if (!q.exec(sql))
        return {QStringLiteral("errore: ") + q.lastError().text()};
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.record().count(); ++i)
            campi << q.value(i).toString();
        r << campi.join(QLatin1Char(' '));
    }
    return r;
}

Confronto prime(QSqlDatabase db) {
    return {righe(db, QStringLiteral("SELECT bambino, tabella, valore, prove, giuste FROM "
                                     "prime_per_prodotto ORDER BY 1, 2, 3")),
            righe(db, QStringLiteral("SELECT bambino, tabella, valore, count(*), sum(esatta) "
                                     "FROM gocce WHERE prima = 1 GROUP BY 1, 2, 3 "
                                     "ORDER BY 1, 2, 3"))};
}

Confronto sbagliate(QSqlDatabase db) {
    return {righe(db, QStringLiteral("SELECT bambino, tabella, fattore, valore, volte FROM "
                                     "sbagliate_per_prodotto ORDER BY 1, 2, 3, 4")),
            righe(db, QStringLiteral("SELECT bambino, tabella, fattore, valore, count(*) FROM "
                                     "gocce WHERE esatta = 0 AND fattore IS NOT NULL "
                                     "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"))};
}

// A drop as the game could make it, at random: a first drop or not, right or wrong,
// away from every slot now and then.
numerillo::Goccia gocciaACaso(QRandomGenerator &caso) {
    numerillo::Goccia g;
    g.tabella = caso.bounded(1, 11);
    const int suo = caso.bounded(0, 11);
    g.valore = g.tabella * suo;
    g.esatta = caso.bounded(3) != 0;
    if (g.esatta)
        g.fattore = suo;
    else if (caso.bounded(5) != 0)
        g.fattore = (suo + caso.bounded(1, 11)) % 11;
    g.prima = caso.bounded(2) == 0;
    g.durataMs = caso.bounded(100, 5000);
    return g;
}

bool attendiVuota(Registratore &r) {
    return QTest::qWaitFor([&] { return r.stato().pronto() && r.inCoda() == 0; }, 10000);
}

} // namespace

class TestBambiniEArchivio : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> cartella_;
    QString percorso() const { return cartella_->filePath(QStringLiteral("progressi.sqlite")); }
    QString elenco() const { return percorsoElenco(percorso()); }

    // Opens the store for the grown-up's side, as the view does.
    bool apriVista() {
        const StatoArchivio s = apriArchivio(percorso(), Vista);
        if (!s.pronto())
            qWarning() << testoPer(s);
        return s.pronto();
    }
    void chiudiVista() {
        QSqlDatabase::database(Vista, false).close();
        QSqlDatabase::removeDatabase(Vista);
    }
    // Two named children, made by the view; their ids.
    QPair<QString, QString> annaELuca() {
        GestioneBambini gestione(Vista, elenco());
        const EsitoBambini anna = gestione.aggiungi(QStringLiteral("Anna"));
        const EsitoBambini luca = gestione.aggiungi(QStringLiteral("Luca"));
        return {anna.id, luca.id};
    }
    QStringList nomiInElenco() const {
        QStringList nomi;
        for (const Bambino &b : leggiElenco(elenco()))
            nomi << b.nome;
        return nomi;
    }

private slots:
    void initTestCase() { schemaArchivio(); }
    void init() {
        cartella_ = std::make_unique<QTemporaryDir>();
        QVERIFY(cartella_->isValid());
    }
    void cleanup() { chiudiVista(); }

    // Random play of three children through the real writer, then a removal: the sums
    // kept equal the drops counted again, and the view's figures come from them.
    void sommeComeLeGocce() {
        QVERIFY(apriVista());
        const auto [anna, luca] = annaELuca();
        QVERIFY(!anna.isEmpty() && !luca.isEmpty());
        QRandomGenerator caso(20261217);
        {
            Registratore r(percorso());
            r.avvia();
            for (const QString &chi : {anna, luca, QString(), anna}) {
                r.setBambino(chi);
                for (int i = 0; i < 150; ++i)
                    r.goccia(gocciaACaso(caso));
            }
            QVERIFY(attendiVuota(r));
            // Four sessions begun, three ended by the next child, 600 drops.
            QCOMPARE(r.scritte(), 4 + 3 + 600);
        }
        QSqlDatabase db = QSqlDatabase::database(Vista);
        for (const Confronto &c : {prime(db), sbagliate(db)}) {
            QVERIFY(c.tenute.size() > 30);
            QCOMPARE(c.tenute, c.contate);
        }
        // "Tutti i bambini" is the sum of every child's figures.
        const LetturaProgressi lettura(Vista);
        Griglia somma;
        for (const QString &chi : {anna, luca})
            for (size_t i = 0; i < somma.celle.size(); ++i) {
                somma.celle[i].prove += lettura.griglia(chi).celle[i].prove;
                somma.celle[i].giuste += lettura.griglia(chi).celle[i].giuste;
            }
        const auto predefinito = GestioneBambini(Vista, elenco()).predefinito();
        QVERIFY(predefinito);
        const Griglia diSenzaNome = lettura.griglia(*predefinito);
        for (size_t i = 0; i < somma.celle.size(); ++i) {
            somma.celle[i].prove += diSenzaNome.celle[i].prove;
            somma.celle[i].giuste += diSenzaNome.celle[i].giuste;
        }
        QCOMPARE(lettura.griglia(std::nullopt).celle, somma.celle);

        QVERIFY(GestioneBambini(Vista, elenco()).rimuovi(anna).riuscito);
        for (const Confronto &c : {prime(db), sbagliate(db)})
            QCOMPARE(c.tenute, c.contate);
        QCOMPARE(righe(db, QStringLiteral("SELECT count(*) FROM prime_per_prodotto WHERE "
                                          "bambino = '%1'")
                               .arg(anna)),
                 QStringList{QStringLiteral("0")});
    }

    // A file of version 3 with years of history gets its sums on opening, once.
    void migrazioneDiUnaStoria() {
        {
            OpzioniArchivio vecchie;
            vecchie.passi.resize(3);
            const StatoArchivio s = apriArchivio(percorso(), Vista, vecchie);
            QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
            QVERIFY(scriviStoria(Vista));
            chiudiVista();
        }
        // A reader that may not change it (the export, the view of a read-only folder)
        // reads a store no game has brought up to date as it finds it, counting the
        // drops: every figure the same as from the sums once the game has migrated it.
        const auto cifre = [] {
            const LetturaProgressi lettura(Vista);
            QStringList tutte;
            for (const std::optional<QString> &chi :
                 {std::optional<QString>(), std::optional<QString>(IdAnna)}) {
                const Griglia g = lettura.griglia(chi);
                for (const CellaGriglia &c : g.celle)
                    tutte << QStringLiteral("%1/%2").arg(c.prove).arg(c.giuste);
                for (const Mancato &m : lettura.piuMancati(chi, 20))
                    tutte << testoMancato(m);
            }
            return lettura.errore().vuoto() ? tutte : QStringList{testoPer(lettura.errore())};
        };
        QStringList primaDellaMigrazione;
        {
            OpzioniArchivio vista;
            vista.accesso = AccessoArchivio::Lettura;
            QVERIFY(apriArchivio(percorso(), Vista, vista).pronto());
            QCOMPARE(righe(QSqlDatabase::database(Vista), QStringLiteral("PRAGMA user_version")),
                     QStringList{QStringLiteral("3")});
            primaDellaMigrazione = cifre();
            chiudiVista();
        }
        QVERIFY(apriVista());
        QSqlDatabase db = QSqlDatabase::database(Vista);
        QCOMPARE(righe(db, QStringLiteral("PRAGMA user_version")),
                 QStringList{QString::number(VersioneArchivio)});
        for (const Confronto &c : {prime(db), sbagliate(db)}) {
            QVERIFY(!c.tenute.isEmpty());
            QCOMPARE(c.tenute, c.contate);
        }
        // The figures worked out by hand for this history still hold.
        const LetturaProgressi lettura(Vista);
        QCOMPARE(lettura.griglia(IdAnna).a(7, 8), (CellaGriglia{3, 2}));
        QCOMPARE(lettura.griglia(std::nullopt).a(2, 3), (CellaGriglia{3, 3}));
        QCOMPARE(testoMancato(lettura.piuMancati(std::nullopt, 1).value(0)),
                 QStringLiteral("7 X 8: dato 49 tre volte"));
        QCOMPARE(cifre(), primaDellaMigrazione);
    }

    // "Togli" while that child plays: the rest of his game goes to "Senza nome", none of
    // it refused, and the removed child stays removed.
    void toltoMentreGioca() {
        QVERIFY(apriVista());
        const auto [anna, luca] = annaELuca();
        Registratore r(percorso());
        r.avvia();
        r.setBambino(anna);
        numerillo::Goccia g;
        g.tabella = 3;
        g.fattore = 4;
        g.valore = 12;
        g.esatta = true;
        g.prima = true;
        for (int i = 0; i < 3; ++i)
            r.goccia(g);
        QVERIFY(attendiVuota(r));
        const EsitoBambini tolto = GestioneBambini(Vista, elenco()).rimuovi(anna);
        QVERIFY2(tolto.riuscito, qPrintable(testoPer(tolto.errore)));
        QCOMPARE(tolto.righe, 3 + 1 + 1);
        for (int i = 0; i < 5; ++i)
            r.goccia(g);
        r.tabellaFinita(TabellaFinita{3, 11, 0, 11, 100, 30000});
        QVERIFY(attendiVuota(r));
        QVERIFY(r.chiudi());
        QCOMPARE(r.scritte(), 1 + 3 + 5 + 1 + 1); // no row left out as refused
        QSqlDatabase db = QSqlDatabase::database(Vista);
        QCOMPARE(righe(db, QStringLiteral("SELECT b.nome, count(*) FROM gocce g JOIN bambini b "
                                          "ON b.id = g.bambino GROUP BY b.nome")),
                 QStringList{QStringLiteral("Senza nome 5")});
        QCOMPARE(righe(db, QStringLiteral("SELECT b.nome, s.fine_ms IS NOT NULL FROM sessioni s "
                                          "JOIN bambini b ON b.id = s.bambino")),
                 QStringList{QStringLiteral("Senza nome 1")});
        QCOMPARE(righe(db, QStringLiteral("SELECT count(*) FROM tabelle_finite t JOIN bambini b "
                                          "ON b.id = t.bambino AND b.predefinito = 1")),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(righe(db, QStringLiteral("SELECT nome FROM bambini WHERE predefinito = 0")),
                 QStringList{QStringLiteral("Luca")});
        for (const Confronto &c : {prime(db), sbagliate(db)})
            QCOMPARE(c.tenute, c.contate);
    }

    // A class's child removed while playing is not made again by his next drops.
    void tolto_diClasse() {
        QVERIFY(apriVista());
        const QString id = QStringLiteral("5b1c0e5e-8f3a-4c55-9d0e-0a7d3c1e2f44");
        Registratore r(percorso());
        r.avvia();
        r.setBambino(id, QStringLiteral("Elena"));
        numerillo::Goccia g;
        g.tabella = 2;
        g.fattore = 1;
        g.valore = 2;
        g.esatta = true;
        r.goccia(g);
        QVERIFY(attendiVuota(r));
        QVERIFY(GestioneBambini(Vista, elenco()).rimuovi(id).riuscito);
        r.goccia(g);
        QVERIFY(attendiVuota(r));
        QSqlDatabase db = QSqlDatabase::database(Vista);
        QCOMPARE(righe(db, QStringLiteral("SELECT b.nome FROM gocce g JOIN bambini b ON "
                                          "b.id = g.bambino")),
                 QStringList{QStringLiteral("Senza nome")});
    }

    // bambini.json is the store's own named children whenever the writer has opened it:
    // a list left stale by a crash after a change, or one naming a child of a store set
    // aside, is written again; a school class's children are never in it.
    void elencoDalArchivio_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("stale after a crash") << "vecchio";
        QTest::newRow("store begun anew") << "nuovo";
    }
    void elencoDalArchivio() {
        QFETCH(QString, caso);
        QVERIFY(apriVista());
        const auto [anna, luca] = annaELuca();
        Q_UNUSED(luca);
        chiudiVista();
        if (caso == QLatin1String("nuovo")) {
            QVERIFY(QFile::remove(percorso()));
            QFile::remove(percorso() + QStringLiteral("-wal"));
            QFile::remove(percorso() + QStringLiteral("-shm"));
        } else {
            // As if the game had died between the commit of a removal and the new list:
            // the file still names a child the store lacks.
            QVERIFY(scriviElenco(elenco(), {{anna, QStringLiteral("Anna"), false},
                                            {QStringLiteral("fantasma"), "Marco", false}}));
        }
        QCOMPARE(nomiInElenco().size(), 2);
        Registratore r(percorso());
        r.avvia();
        r.setBambino(QStringLiteral("c1c1c1c1-0000-4000-8000-000000000001"),
                     QStringLiteral("Elena di classe"));
        r.goccia(numerillo::Goccia{2, 1, 2, true, Mezzo::Mouse, 100, true});
        QVERIFY(attendiVuota(r));
        QVERIFY(r.chiudi());
        const QStringList attesi =
            caso == QLatin1String("nuovo")
                ? QStringList{}
                : QStringList{QStringLiteral("Anna"), QStringLiteral("Luca")};
        QCOMPARE(nomiInElenco(), attesi);
        QCOMPARE(bambinoNellArchivio(percorso(), QStringLiteral("fantasma")), false);
        QCOMPARE(bambinoNellArchivio(percorso(), anna), caso != QLatin1String("nuovo"));
        QVERIFY(test::privato(elenco()));
        // The view's changes keep the class's child out too.
        QVERIFY(apriVista());
        QVERIFY(GestioneBambini(Vista, elenco()).aggiungi(QStringLiteral("Zoe")).riuscito);
        QCOMPARE(nomiInElenco(), attesi + QStringList{QStringLiteral("Zoe")});
    }

    // A list that cannot be written holds nothing back, and is written at the next session
    // once it can be.
    void elencoNonScrivibile() {
        QVERIFY(apriVista());
        annaELuca();
        QVERIFY(QFile::remove(elenco()));
        QVERIFY(QDir().mkdir(elenco())); // a folder in its place: no file can go there
        Registratore r(percorso());
        r.avvia();
        r.goccia(numerillo::Goccia{2, 1, 2, true, Mezzo::Mouse, 100, true});
        QVERIFY(attendiVuota(r));
        QCOMPARE(r.scritte(), 2);
        QVERIFY(QDir().rmdir(elenco()));
        r.setBambino(QStringLiteral("nessuno"));
        QVERIFY(attendiVuota(r));
        QCOMPARE(nomiInElenco(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Luca")}));
    }

    // Asked of a store that cannot be read, the check says nothing, and the list stands.
    void controlloSenzaArchivio() {
        QCOMPARE(bambinoNellArchivio(percorso(), QStringLiteral("x")), std::nullopt);
        QFile f(percorso());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        QCOMPARE(bambinoNellArchivio(percorso(), QStringLiteral("x")), std::nullopt);
    }
};

QTEST_MAIN(TestBambiniEArchivio)
#include "tst_bambiniearchivio.moc"
