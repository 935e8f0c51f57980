// Ripasso in a real SQLite store: the grown-up's switch kept per child and carried to
// start-up in bambini.json, the first tries the model is fitted to, and a finished review
// board kept as one, left out of the chart by table and gone with its child.
#include "Archivio.h"
#include "ArchivioConStoria.h"
#include "ElencoBambini.h"
#include "GestioneBambini.h"
#include "LetturaProgressi.h"
#include "ParoleArchivio.h"
#include "ParoleBambini.h"
#include "RipassoBambini.h"
#include "ScritturaRighe.h"
#include "StoriaProva.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

const QString Connessione = QStringLiteral("prova");

int conta(const QString &sql) {
    QSqlQuery q(QSqlDatabase::database(Connessione));
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestRipassoBambini : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    ArchivioConStoria archivio_{Connessione};
    QString percorso_;

private slots:
    void initTestCase() {
        schemaArchivio();
        QVERIFY(fusoDiRoma());
    }

    void init() {
        QVERIFY(archivio_.apri(dir_.path()));
        percorso_ = archivio_.percorso();
    }

    void cleanup() { archivio_.chiudi(); }

    // Off for every child until a grown-up turns it on; on, it is in the store and in the
    // start-up list; off again, the list is as it was.
    void interruttore() {
        RipassoBambini r(Connessione, percorsoElenco(percorso_));
        QCOMPARE(r.attivo(IdAnna), std::optional<bool>(false));
        QCOMPARE(r.attivo(QStringLiteral("nessuno")), std::optional<bool>());
        QVERIFY(GestioneBambini(Connessione, percorsoElenco(percorso_)).aggiornaElenco());
        QFile file(percorsoElenco(percorso_));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray spento = file.readAll();
        file.close();
        QVERIFY(!spento.contains("ripasso"));

        QVERIFY(r.imposta(IdAnna, true));
        QCOMPARE(r.attivo(IdAnna), std::optional<bool>(true));
        QCOMPARE(r.attivo(IdLuca), std::optional<bool>(false));
        for (const Bambino &b : leggiElenco(percorsoElenco(percorso_)))
            QCOMPARE(b.ripasso, b.id == IdAnna);
        for (const Bambino &b : LetturaProgressi(Connessione).bambini())
            QCOMPARE(b.ripasso, b.id == IdAnna);

        QVERIFY(r.imposta(IdAnna, false));
        QCOMPARE(r.attivo(IdAnna), std::optional<bool>(false));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), spento);
        // A child no longer kept cannot be turned on.
        QVERIFY(!r.imposta(QStringLiteral("nessuno"), true));
        QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM ripasso_bambini")), 0);
    }

    // The first tries only, as the tile's own product (table, value / table), oldest
    // first; and the model made from them on a connection of its own.
    void proveDelBambino() {
        const std::vector<Prova> anna = RipassoBambini(Connessione, {}).prove(IdAnna);
        QCOMPARE(anna.size(), size_t(13));
        QCOMPARE(anna.front().prodotto, (Prodotto{7, 7}));
        QVERIFY(!anna.front().esatta);
        QCOMPARE(anna[1].prodotto, (Prodotto{7, 8}));
        QVERIFY(anna[1].esatta);
        QCOMPARE(anna.back().prodotto, (Prodotto{3, 0}));
        for (size_t i = 1; i < anna.size(); ++i)
            QVERIFY(anna[i - 1].quandoMs <= anna[i].quandoMs);
        const std::vector<Prova> luca = RipassoBambini(Connessione, {}).prove(IdLuca);
        QCOMPARE(luca.size(), size_t(5));
        QVERIFY(std::any_of(luca.begin(), luca.end(), [](const Prova &p) {
            return p.prodotto == Prodotto{10, 10};
        }));

        const std::unique_ptr<MemoriaProdotti> m = caricaMemoria(percorso_, IdAnna);
        QVERIFY(m);
        QCOMPARE(m->stato({7, 8}).prove, 3);
        QCOMPARE(m->stato({3, 4}).prove, 3);
        QVERIFY(!m->stato({5, 5}).provato);
        QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM gocce")), 24); // untouched
    }

    // A finished review board is kept as one, with its drops under their rows' tables,
    // and the chart by table leaves it out; a table finished alongside it stays.
    void tavolaFinitaDiRipasso() {
        ScritturaRighe scrittura(QSqlDatabase::database(Connessione));

        const InizioSessione sessione{QStringLiteral("s9"), IdLuca, ms(1, 10, 0), {}};
        const LetturaProgressi lettura(Connessione);
        const QList<PuntoPunteggio> prima = lettura.punteggi(IdLuca);
        TabellaFinita ripasso{4, 12, 1, 11, 91, 60'000, true};
        QCOMPARE(
            scrittura.scrivi(RigaTabella{QStringLiteral("r1"), sessione, ms(1, 10, 5), ripasso}),
            0);
        QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM ripassi_finiti WHERE id = 'r1'")), 1);
        QCOMPARE(lettura.punteggi(IdLuca), prima);
        TabellaFinita tabella{4, 11, 0, 11, 100, 50'000, false};
        QCOMPARE(
            scrittura.scrivi(RigaTabella{QStringLiteral("t9"), sessione, ms(1, 10, 9), tabella}),
            0);
        QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM ripassi_finiti")), 1);
        QCOMPARE(lettura.punteggi(IdLuca).size(), prima.size() + 1);
    }

    // A child removed takes his review boards and his switch with him.
    void toltoConIlRipasso() {
        ScritturaRighe scrittura(QSqlDatabase::database(Connessione));
        const InizioSessione sessione{QStringLiteral("s9"), IdLuca, ms(1, 10, 0), {}};
        QCOMPARE(scrittura.scrivi(RigaTabella{QStringLiteral("r1"), sessione, ms(1, 10, 5),
                                              TabellaFinita{4, 12, 1, 11, 91, 60'000, true}}),
                 0);
        QVERIFY(RipassoBambini(Connessione, percorsoElenco(percorso_)).imposta(IdLuca, true));
        const EsitoBambini tolto =
            GestioneBambini(Connessione, percorsoElenco(percorso_)).rimuovi(IdLuca);
        QVERIFY2(tolto.riuscito, qPrintable(testoPer(tolto.errore)));
        QCOMPARE(conta(QStringLiteral("SELECT (SELECT count(*) FROM ripassi_finiti) + "
                                      "(SELECT count(*) FROM ripasso_bambini)")),
                 0);
    }

    // A store opened at the current version has the Ripasso tables.
    void migrazione() {
        QCOMPARE(conta(QStringLiteral("PRAGMA user_version")), VersioneArchivio);
        QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                                      "('ripasso_bambini', 'ripassi_finiti')")),
                 2);
    }
};

QTEST_GUILESS_MAIN(TestRipassoBambini)
#include "tst_ripassobambini.moc"
