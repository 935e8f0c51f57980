// The figures of the progress view, read from a real SQLite store holding a small history
// worked out by hand; the children added, renamed and removed, with the start-up list.
#include "Archivio.h"
#include "ArchivioConStoria.h"
#include "ElencoBambini.h"
#include "GestioneBambini.h"
#include "LetturaProgressi.h"
#include "ParoleArchivio.h"
#include "ParoleBambini.h"
#include "StoriaProva.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

using Celle = QList<std::tuple<int, int, int, int>>; // tabella, fattore, prove, giuste
using Opzione = std::optional<QString>;
// Lets the optional child id travel through Qt Test's data tables, since addColumn and QFETCH look
// a column's type up by its metatype. An empty Opzione stands for all the children together.
Q_DECLARE_METATYPE(Opzione)

namespace {

// Name of the database connection shared by the fixture, the raw queries and the classes under
// test, so they all see the same store.
const QString Connessione = QStringLiteral("prova");

// Runs a counting query and returns its first value. A statement that fails or gives no row yields
// -1, which no real count can equal, so a broken query cannot pass for an expected 0.
int conta(const QString &sql) {
    QSqlQuery q(QSqlDatabase::database(Connessione));
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and, for the data-driven ones,
// around every row. The expected figures rely on this: removing Anna in one row must not be felt
// by the next, and several tests expect the start-up list not to exist yet.
class TestLetturaProgressi : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared after dir_, so it is destroyed first and the store is gone before the temporary
    // directory is deleted.
    ArchivioConStoria archivio_{Connessione};
    QString percorso_;

private slots:
    // Runs once, before any test. The days expected below are local days in Rome, so without that
    // time zone the run stops here instead of failing later on shifted dates.
    void initTestCase() {
        schemaArchivio();
        QVERIFY(fusoDiRoma());
    }

    // Opens the store for the coming test and only then asks for its path, from which the tests
    // derive where the start-up list lives.
    void init() {
        QVERIFY(archivio_.apri(dir_.path()));
        percorso_ = archivio_.percorso();
    }

    void cleanup() { archivio_.chiudi(); }

    void griglia_data() {
        QTest::addColumn<Opzione>("bambino");
        QTest::addColumn<Celle>("celle");
        // The cells as table, factor, tries and right answers: {7, 8, 3, 2} means that 7 X 8 was
        // tried 3 times and answered right twice. Cells left out are expected to be blank.
        const Celle anna{{7, 2, 2, 1}, {7, 7, 2, 0}, {7, 8, 3, 2},
                         {7, 9, 2, 1}, {3, 0, 1, 1}, {3, 4, 3, 2}};
        const Celle luca{{2, 3, 3, 3}, {2, 4, 1, 0}, {10, 10, 1, 1}};
        QTest::newRow("Anna") << Opzione(IdAnna) << anna;
        QTest::newRow("Luca") << Opzione(IdLuca) << luca;
        QTest::newRow("Senza nome") << Opzione(IdSenzaNome) << Celle{};
        // Joining the two lists is enough only because Anna and Luca share no cell. With a common
        // one the later entry would replace the earlier in the expected grid, where a sum would be
        // needed.
        QTest::newRow("tutti") << Opzione() << (anna + luca);
    }
    void griglia() {
        QFETCH(Opzione, bambino);
        QFETCH(Celle, celle);
        const LetturaProgressi lettura(Connessione);
        const Griglia g = lettura.griglia(bambino);
        // Checked before the cells, on the same object that did the reading: a failed read that
        // left the grid blank would otherwise satisfy the "Senza nome" row.
        QVERIFY2(lettura.errore().vuoto(), qPrintable(testoPer(lettura.errore())));
        Griglia attesa;
        for (const auto &[t, f, prove, giuste] : celle)
            attesa.a(t, f) = {prove, giuste};
        // Walks all 110 cells, tables 1 to 10 by factors 0 to 10, and not just the listed ones, so
        // a count landing in the wrong cell is caught too.
        for (int t = 1; t <= 10; ++t)
            for (int f = 0; f <= 10; ++f)
                QVERIFY2(g.a(t, f) == attesa.a(t, f), qPrintable(QStringLiteral("%1 X %2: %3/%4")
                                                                     .arg(t)
                                                                     .arg(f)
                                                                     .arg(g.a(t, f).giuste)
                                                                     .arg(g.a(t, f).prove)));
    }

    void mancati_data() {
        QTest::addColumn<Opzione>("bambino");
        QTest::addColumn<QStringList>("righe");
        // The order matters: the most frequent mistake first, then equal counts by table and
        // factor. These counts are not the grid's tries minus right answers: Anna's 7 X 8 has one
        // wrong try there, yet 49 appears three times here, and 3 X 5 has no grid cell at all.
        QTest::newRow("Anna") << Opzione(IdAnna)
                              << QStringList{"7 X 8: dato 49 tre volte", "3 X 5: dato 12 una volta",
                                             "7 X 6: dato 56 una volta",
                                             "7 X 8: dato 63 una volta"};
        QTest::newRow("Luca") << Opzione(IdLuca) << QStringList{"2 X 3: dato 8 una volta"};
        QTest::newRow("tutti") << Opzione()
                               << QStringList{"7 X 8: dato 49 tre volte", "2 X 3: dato 8 una volta",
                                              "3 X 5: dato 12 una volta",
                                              "7 X 6: dato 56 una volta",
                                              "7 X 8: dato 63 una volta"};
    }
    void mancati() {
        QFETCH(Opzione, bambino);
        QFETCH(QStringList, righe);
        QStringList lette;
        // The limit of 10 is above the longest expected list, 5 lines, so nothing is cut off here;
        // the cut is tested below with a limit of 1.
        for (const Mancato &m : LetturaProgressi(Connessione).piuMancati(bambino, 10))
            lette << testoMancato(m);
        QCOMPARE(lette, righe);
        QCOMPARE(LetturaProgressi(Connessione).piuMancati(bambino, 1).size(), 1);
    }

    // 10 and 11 sit on the two sides of the border: numbers up to ten are spelled out, larger ones
    // written in digits.
    void volte_data() {
        QTest::addColumn<int>("volte");
        QTest::addColumn<QString>("testo");
        QTest::newRow("1") << 1 << "una volta";
        QTest::newRow("2") << 2 << "due volte";
        QTest::newRow("3") << 3 << "tre volte";
        QTest::newRow("10") << 10 << "dieci volte";
        QTest::newRow("11") << 11 << "11 volte";
        QTest::newRow("250") << 250 << "250 volte";
    }
    void volte() {
        QFETCH(int, volte);
        QFETCH(QString, testo);
        QCOMPARE(volteInParole(volte), testo);
    }

    void punteggi_data() {
        QTest::addColumn<Opzione>("bambino");
        QTest::addColumn<QList<PuntoPunteggio>>("punti");
        const QDate d14(2026, 12, 14), d15(2026, 12, 15);
        QTest::newRow("Anna") << Opzione(IdAnna)
                              << QList<PuntoPunteggio>{{d14, 7, 2, 85.5}, {d15, 3, 1, 85}};
        QTest::newRow("Luca") << Opzione(IdLuca) << QList<PuntoPunteggio>{{d15, 2, 1, 100}};
        // Days come first, then tables within a day, whoever played: on the 15th Luca's table 2
        // goes before Anna's table 3.
        QTest::newRow("tutti") << Opzione()
                               << QList<PuntoPunteggio>{
                                      {d14, 7, 2, 85.5}, {d15, 2, 1, 100}, {d15, 3, 1, 85}};
    }
    void punteggi() {
        QFETCH(Opzione, bambino);
        QFETCH(QList<PuntoPunteggio>, punti);
        QCOMPARE(LetturaProgressi(Connessione).punteggi(bambino), punti);
    }

    // Each entry holds the day, the milliseconds played and the number of games, so 1650000 is 27
    // and a half minutes.
    void tempo_data() {
        QTest::addColumn<Opzione>("bambino");
        QTest::addColumn<QList<GiornoGiocato>>("giorni");
        const QDate d14(2026, 12, 14), d15(2026, 12, 15);
        QTest::newRow("Anna") << Opzione(IdAnna)
                              << QList<GiornoGiocato>{{d14, 1650000, 2}, {d15, 600000, 1}};
        QTest::newRow("Luca") << Opzione(IdLuca) << QList<GiornoGiocato>{{d15, 300000, 2}};
        // On the 15th the sums are 600000 + 300000 = 900000 ms and 1 + 2 = 3 games. On the 14th
        // there are 60000 ms and one game more than Anna's, and Luca has none that day: they
        // belong to the unnamed child, whose games count in the total.
        QTest::newRow("tutti") << Opzione()
                               << QList<GiornoGiocato>{{d14, 1710000, 3}, {d15, 900000, 3}};
    }
    void tempo() {
        QFETCH(Opzione, bambino);
        QFETCH(QList<GiornoGiocato>, giorni);
        QCOMPARE(LetturaProgressi(Connessione).tempoPerGiorno(bambino), giorni);
    }

    // A game is counted on the day it began, all of it, also when it ended after local
    // midnight: one closed at 00:40, one cut short whose last drop came at 01:15.
    void tempoOltreMezzanotte() {
        QSqlQuery q(QSqlDatabase::database(Connessione));
        // A child of its own, so that these games do not mix with those Anna and Luca already have
        // on the 15th.
        const QString notte = QStringLiteral("cccccccc-cccc-4ccc-8ccc-cccccccccccc");
        QVERIFY(
            q.exec(QStringLiteral("INSERT INTO bambini VALUES ('%1', 'Notte', 0, 0)").arg(notte)));
        // Rome is UTC+1: 23:50 on the 15th to 00:40 on the 16th; 23:30 on the 16th to
        // 01:15 on the 17th.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO sessioni VALUES ('n1', '%1', %2, %3), "
                                      "('n2', '%1', %4, NULL)")
                           .arg(notte)
                           .arg(ms(1, 22, 50))
                           .arg(ms(1, 23, 40))
                           .arg(ms(2, 22, 30))));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO gocce VALUES ('ng1', 'n2', '%1', %2, 2, 3, "
                                      "6, 1, 'mouse', 900, 1)")
                           .arg(notte)
                           .arg(ms(3, 0, 15))));
        const QDate d15(2026, 12, 15), d16(2026, 12, 16);
        // The first game runs from 22:50 to 23:40 UTC, 50 minutes; the second from 22:30 to the
        // drop at 00:15, 105 minutes. Nothing is expected on the 17th, although the second game
        // reached it.
        QCOMPARE(LetturaProgressi(Connessione).tempoPerGiorno(notte),
                 (QList<GiornoGiocato>{{d15, 50 * 60000, 1}, {d16, 105 * 60000, 1}}));
    }

    // Durations are rounded to the nearest minute, halves upwards: 1650000 ms is 27.5 minutes and
    // reads as 28. Below a minute a separate wording keeps a short game distinct from no game, and
    // whole hours drop the minutes. 7500000 ms is 125 minutes, hence 2 hours and 5.
    void durata_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("testo");
        QTest::newRow("niente") << qint64(0) << "nessun minuto";
        QTest::newRow("20 s") << qint64(20000) << "meno di un minuto";
        QTest::newRow("1 min") << qint64(60000) << "1 minuto";
        QTest::newRow("27.5 min") << qint64(1650000) << "28 minuti";
        QTest::newRow("1 h") << qint64(3600000) << "1 ora";
        QTest::newRow("2 h 5 min") << qint64(7500000) << "2 ore e 5 minuti";
    }
    void durata() {
        QFETCH(qint64, ms);
        QFETCH(QString, testo);
        QCOMPARE(testoDurata(ms), testo);
    }

    // The default child, marked true, comes ahead of the named ones, although by alphabet it would
    // be last.
    void elencoDeiBambini() {
        const QList<Bambino> b = LetturaProgressi(Connessione).bambini();
        QCOMPARE(b, (QList<Bambino>{{IdSenzaNome, "Senza nome", true},
                                    {IdAnna, "Anna", false},
                                    {IdLuca, NomeLuca, false}}));
    }

    // The row counts cover the four tables summed below, the child's own row in bambini included.
    // The remaining names leave out "Senza nome", which stays in the store but is not written to
    // the start-up list.
    void rimuovi_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QStringList>("restano");
        QTest::newRow("Anna") << IdAnna << 25 << QStringList{NomeLuca};
        QTest::newRow("Luca") << IdLuca << 10 << QStringList{"Anna"};
    }
    void rimuovi() {
        QFETCH(QString, id);
        QFETCH(int, righe);
        QFETCH(QStringList, restano);
        // Total taken before the removal. Comparing it with the later one shows that exactly the
        // reported number of rows went, so rows lost from another child would show up as well.
        const int prima = conta("SELECT (SELECT COUNT(*) FROM gocce) + "
                                "(SELECT COUNT(*) FROM tabelle_finite) + "
                                "(SELECT COUNT(*) FROM sessioni) + (SELECT COUNT(*) FROM bambini)");
        GestioneBambini gestione(Connessione, percorsoElenco(percorso_));
        const EsitoBambini esito = gestione.rimuovi(id);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        QCOMPARE(esito.righe, righe);
        QCOMPARE(conta("SELECT (SELECT COUNT(*) FROM gocce) + "
                       "(SELECT COUNT(*) FROM tabelle_finite) + "
                       "(SELECT COUNT(*) FROM sessioni) + (SELECT COUNT(*) FROM bambini)"),
                 prima - righe);
        // The totals alone could hide a wrong choice of rows, so each table with a child column is
        // also checked to keep none for the removed id.
        for (const char *tabella : {"gocce", "tabelle_finite", "sessioni"})
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bambino = '%2'")
                               .arg(QLatin1String(tabella), id)),
                     0);
        QStringList nomi;
        for (const Bambino &b : leggiElenco(percorsoElenco(percorso_)))
            nomi << b.nome;
        QCOMPARE(nomi, restano);
        // The other child's figures are untouched.
        QVERIFY(LetturaProgressi(Connessione).griglia(id).celle == Griglia().celle);
    }

    // The default child can be neither removed nor renamed. The refusal to remove must name it in
    // the message, and its single session must still be there afterwards.
    void ilPredefinitoResta() {
        GestioneBambini gestione(Connessione, percorsoElenco(percorso_));
        QCOMPARE(gestione.predefinito(), Opzione(IdSenzaNome));
        const EsitoBambini via = gestione.rimuovi(IdSenzaNome);
        QVERIFY(!via.riuscito);
        QVERIFY(testoPer(via.errore).contains("Senza nome"));
        QVERIFY(!gestione.rinomina(IdSenzaNome, "Pippo").riuscito);
        QCOMPARE(conta("SELECT COUNT(*) FROM sessioni WHERE bambino = '" + IdSenzaNome + "'"), 1);
    }

    void aggiungiERinomina() {
        const QString elenco = percorsoElenco(percorso_);
        QVERIFY(leggiElenco(elenco).isEmpty());
        GestioneBambini gestione(Connessione, elenco);
        // The name is cleaned before it is stored: outer spaces go and inner runs shrink to one,
        // giving "Zoë Bianchi".
        const EsitoBambini nuovo = gestione.aggiungi("  Zoë   Bianchi ");
        QVERIFY2(nuovo.riuscito, qPrintable(testoPer(nuovo.errore)));
        // QUuid turns text that is not a valid identifier into a null one, so this checks the form
        // of the new id and not just that it is filled in.
        QVERIFY(!QUuid(nuovo.id).isNull());
        // One addition writes the whole list: Anna and Luca appear too, though they were in the
        // store before and the file did not exist.
        QCOMPARE(leggiElenco(elenco), (QList<Bambino>{{IdAnna, "Anna", false},
                                                      {IdLuca, NomeLuca, false},
                                                      {nuovo.id, "Zoë Bianchi", false}}));
        const EsitoBambini rinominato = gestione.rinomina(IdAnna, "Annalisa");
        QVERIFY2(rinominato.riuscito, qPrintable(testoPer(rinominato.errore)));
        // value(0) gives a default entry when the list is empty, so a lost list ends in a failed
        // comparison and not in an out-of-range access.
        QCOMPARE(leggiElenco(elenco).value(0).nome, QStringLiteral("Annalisa"));
        // Her history stays hers.
        QCOMPARE(LetturaProgressi(Connessione).griglia(IdAnna).a(7, 8).prove, 3);
    }

    // Spaces alone count as an empty name; "anna" clashes with the stored "Anna", as case is
    // ignored, and the message quotes the name as typed; 41 letters is one past the limit of 40.
    void nomiRifiutati_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("vuoto") << "   "
                               << "Scrivi un nome.";
        QTest::newRow("doppio") << "anna"
                                << "C'è già un bambino di nome «anna».";
        QTest::newRow("lungo") << QString(41, QLatin1Char('x'))
                               << "Il nome è troppo lungo: al massimo 40 lettere.";
    }
    void nomiRifiutati() {
        QFETCH(QString, nome);
        QFETCH(QString, motivo);
        GestioneBambini gestione(Connessione, percorsoElenco(percorso_));
        const EsitoBambini esito = gestione.aggiungi(nome);
        QVERIFY(!esito.riuscito);
        QCOMPARE(testoPer(esito.errore), motivo);
        // Still Anna, Luca and the unnamed child: a refused name leaves no row behind.
        QCOMPARE(conta("SELECT COUNT(*) FROM bambini"), 3);
    }

    void predefinitoCreatoSeManca() {
        QSqlQuery(QSqlDatabase::database(Connessione))
            .exec("DELETE FROM bambini WHERE predefinito = 1");
        GestioneBambini gestione(Connessione, percorsoElenco(percorso_));
        // With its row deleted, asking for the default child has to create it again under the same
        // name and hand back an id.
        const Opzione id = gestione.predefinito();
        QVERIFY(id);
        QCOMPARE(
            conta("SELECT COUNT(*) FROM bambini WHERE predefinito = 1 AND nome = 'Senza nome'"), 1);
        // A second call must find the row just made and return the same id, or every start would
        // add another default child.
        QCOMPARE(gestione.predefinito(), id);
    }

    // An empty file, JSON cut off halfway and a well-formed list without children: all three must
    // read as an empty list, just like a missing file.
    void elencoMancanteOVuoto_data() {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("vuoto") << QByteArray();
        QTest::newRow("rotto") << QByteArray("{\"bambini\": [");
        QTest::newRow("senza nomi") << QByteArray("{\"versione\":1,\"bambini\":[]}");
    }
    void elencoMancanteOVuoto() {
        QFETCH(QByteArray, contenuto);
        const QString elenco = percorsoElenco(percorso_);
        QVERIFY(leggiElenco(elenco).isEmpty()); // missing
        QFile f(elenco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        // Closing flushes the buffered bytes to disk; without it the read below might not see
        // them.
        f.close();
        QVERIFY(leggiElenco(elenco).isEmpty());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLetturaProgressi)
#include "tst_letturaprogressi.moc"
