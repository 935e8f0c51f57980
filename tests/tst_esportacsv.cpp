// The CSV export read back by Python's csv module, as a spreadsheet would read it: the
// rows of the hand-made history, names with commas, quotes, accents and an emoji intact;
// the separator each language's spreadsheets expect, and earlier exports left in place.
#include "Archivio.h"
#include "EsportaCsv.h"
#include "RigheCsv.h"
#include "StoriaProva.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

using Opzione = std::optional<QString>;
Q_DECLARE_METATYPE(Opzione)

namespace {

const QString Connessione = QStringLiteral("prova");

QByteArray leggi(const QString &percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList IntestazioneGocce{"bambino",   "quando",   "tabella",   "fattore",
                                    "valore",    "esatta",   "prima",     "mezzo",
                                    "durata_ms", "sessione", "id_bambino"};
const QStringList IntestazioneTabelle{"bambino",  "quando",     "tabella",          "tentativi",
                                      "errori",   "esatti",     "punteggio_decimi", "durata_ms",
                                      "sessione", "id_bambino", "ripasso"};

} // namespace

class TestEsportaCsv : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        // The files below are read with commas, whatever the machine's language.
        QLocale::setDefault(QLocale::c());
        schemaArchivio();
        QVERIFY(fusoDiRoma());
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed to read the files back");
        const StatoArchivio stato =
            apriArchivio(dir_.filePath(QStringLiteral("progressi.sqlite")), Connessione);
        QVERIFY2(stato.pronto(), qPrintable(stato.messaggio));
        QVERIFY(scriviStoria(Connessione));
    }

    void campo_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("semplice") << "Anna"
                                  << "Anna";
        QTest::newRow("accenti") << "Zoë Niccolò"
                                 << "Zoë Niccolò";
        QTest::newRow("virgola") << "Rossi, Anna"
                                 << "\"Rossi, Anna\"";
        QTest::newRow("virgolette") << "Anna \"Nina\""
                                    << "\"Anna \"\"Nina\"\"\"";
        QTest::newRow("a capo") << "Anna\r\nNina"
                                << "\"Anna\r\nNina\"";
        QTest::newRow("punto e virgola") << "Anna; Nina"
                                         << "\"Anna; Nina\"";
        // What a spreadsheet would run: a quote mark first, inside the quotes.
        QTest::newRow("uguale") << "=1+1"
                                << "\"'=1+1\"";
        QTest::newRow("più") << "+39 333"
                             << "\"'+39 333\"";
        QTest::newRow("meno") << "-Anna"
                              << "\"'-Anna\"";
        QTest::newRow("chiocciola") << "@SUM(A1)"
                                    << "\"'@SUM(A1)\"";
        QTest::newRow("tab") << "\t=1"
                             << "\"'\t=1\"";
        QTest::newRow("ritorno") << "\r=1"
                                 << "\"'\r=1\"";
        QTest::newRow("collegamento") << "=HYPERLINK(\"http://x\",\"y\")"
                                      << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        QTest::newRow("segno dentro") << "Anna-Maria = 3"
                                      << "Anna-Maria = 3";
    }
    void campo() {
        QFETCH(QString, testo);
        QFETCH(QString, campo);
        QCOMPARE(campoCsv(testo), campo);
    }

    void gocce_data() {
        QTest::addColumn<Opzione>("bambino");
        QTest::addColumn<int>("righe");
        QTest::newRow("tutti") << Opzione() << 24;
        QTest::newRow("Luca") << Opzione(IdLuca) << 6;
    }
    void gocce() {
        QFETCH(Opzione, bambino);
        QFETCH(int, righe);
        const QString cartella =
            dir_.filePath(QStringLiteral("esporta-") + QTest::currentDataTag());
        const EsitoEsporta esito = esportaCsv(Connessione, cartella, bambino);
        QVERIFY2(esito.riuscito, qPrintable(esito.errore));
        QCOMPARE(esito.gocce, righe);
        const QString percorso = cartella + QStringLiteral("/gocce.csv");
        QCOMPARE(esito.file.value(0), percorso);
        const QByteArray byte = leggi(percorso);
        QVERIFY(byte.startsWith("\xEF\xBB\xBF"
                                "bambino,quando,"));
        QCOMPARE(byte.count("\r\n"), righe + 1);
        const QList<QStringList> csv = righeCsv(percorso);
        QCOMPARE(csv.size(), righe + 1);
        QCOMPARE(csv[0], IntestazioneGocce);
        const QStringList luca{
            NomeLuca, "2026-12-15T08:01:00.000Z", "2", "3", "6", "1", "1", "tocco", "3400", "s4",
            IdLuca};
        QVERIFY(csv.contains(luca));
        if (bambino)
            return;
        QCOMPARE(csv[1], (QStringList{"Anna", "2026-12-14T09:01:00.000Z", "7", "8", "49", "0", "1",
                                      "mouse", "1600", "s1", IdAnna}));
        // A drop away from every slot has no factor.
        QCOMPARE(csv[7], (QStringList{"Anna", "2026-12-14T09:02:00.000Z", "7", "", "14", "0", "1",
                                      "mouse", "2200", "s1", IdAnna}));
        // Ordered by time: the drop after midnight in Rome comes before Luca's.
        QCOMPARE(csv[18][1], QStringLiteral("2026-12-14T23:34:00.000Z"));
    }

    // A finished review board is no table's: no table in its row, and marked as one.
    void tabelle() {
        QSqlQuery q(QSqlDatabase::database(Connessione));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO ripassi_finiti (id) SELECT id FROM "
                                      "tabelle_finite WHERE sessione = 's2'")));
        const auto togli = qScopeGuard([] {
            QSqlQuery(QSqlDatabase::database(Connessione))
                .exec(QStringLiteral("DELETE FROM ripassi_finiti"));
        });
        const QString cartella = dir_.filePath(QStringLiteral("tabelle"));
        const EsitoEsporta esito = esportaCsv(Connessione, cartella, std::nullopt);
        QVERIFY2(esito.riuscito, qPrintable(esito.errore));
        QCOMPARE(esito.tabelle, 4);
        QCOMPARE(esito.file.value(1), cartella + QStringLiteral("/tabelle.csv"));
        const QList<QStringList> csv = righeCsv(esito.file.value(1));
        QCOMPARE(csv, (QList<QStringList>{IntestazioneTabelle,
                                          {"Anna", "2026-12-14T09:19:00.000Z", "7", "14", "3", "11",
                                           "79", "600000", "s1", IdAnna, "0"},
                                          {"Anna", "2026-12-14T15:07:00.000Z", "", "12", "1", "11",
                                           "92", "600000", "s2", IdAnna, "1"},
                                          {"Anna", "2026-12-14T23:39:00.000Z", "3", "13", "2", "11",
                                           "85", "600000", "s3", IdAnna, "0"},
                                          {NomeLuca, "2026-12-15T08:04:00.000Z", "2", "11", "0",
                                           "11", "100", "600000", "s4", IdLuca, "0"}}));
    }

    // Each separator splits the same cells; the header too.
    void separatori_data() {
        QTest::addColumn<QChar>("separatore");
        QTest::newRow("punto e virgola") << QChar(';');
        QTest::newRow("tab") << QChar('\t');
    }
    void separatori() {
        QFETCH(QChar, separatore);
        const EsitoEsporta virgola =
            esportaCsv(Connessione, dir_.filePath(QStringLiteral("virgola")), std::nullopt);
        OpzioniEsporta opzioni;
        opzioni.separatore = separatore;
        const EsitoEsporta altro =
            esportaCsv(Connessione, dir_.filePath(QStringLiteral("sep-") + QTest::currentDataTag()),
                       std::nullopt, opzioni);
        QVERIFY2(virgola.riuscito && altro.riuscito, qPrintable(virgola.errore + altro.errore));
        for (int i = 0; i < 2; ++i) {
            const QList<QStringList> attese = righeCsv(virgola.file[i]);
            QVERIFY(attese.size() > 1);
            QCOMPARE(righeCsv(altro.file[i], separatore), attese);
            QVERIFY(leggi(altro.file[i])
                        .startsWith("\xEF\xBB\xBF" + QByteArray("bambino") +
                                    QString(separatore).toUtf8()));
        }
    }

    // The spreadsheets' separator: ';' where numbers take a decimal comma, whatever the
    // thousands are grouped with.
    void separatoreDelLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QChar>("separatore");
        QTest::newRow("italiano") << QLocale(QLocale::Italian, QLocale::Italy) << QChar(';');
        QTest::newRow("tedesco") << QLocale(QLocale::German, QLocale::Germany) << QChar(';');
        QTest::newRow("inglese") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(',');
        QTest::newRow("svizzero") << QLocale(QLocale::Italian, QLocale::Switzerland) << QChar(',');
        // A decimal comma with thousands grouped by a space.
        QTest::newRow("francese") << QLocale(QLocale::French, QLocale::France) << QChar(';');
    }
    void separatoreDelLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QChar, separatore);
        QCOMPARE(separatoreDi(locale), separatore);
    }

    // An earlier export is never overwritten, not even half of one: the new pair takes the
    // first number free for both its names.
    void nomiLiberi_data() {
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QStringList>("scritti");
        QTest::newRow("solo tabelle.csv")
            << QStringList{"tabelle.csv"} << QStringList{"gocce (2).csv", "tabelle (2).csv"};
        QTest::newRow("la coppia e tabelle (2).csv")
            << QStringList{"gocce.csv", "tabelle.csv", "tabelle (2).csv"}
            << QStringList{"gocce (3).csv", "tabelle (3).csv"};
    }
    void nomiLiberi() {
        QFETCH(QStringList, presenti);
        QFETCH(QStringList, scritti);
        const QDir cartella(dir_.filePath(QStringLiteral("liberi-") + QTest::currentDataTag()));
        QVERIFY(cartella.mkpath(QStringLiteral(".")));
        for (const QString &nome : presenti) {
            QFile f(cartella.filePath(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("di prima");
        }
        const QStringList attesi{cartella.filePath(scritti[0]), cartella.filePath(scritti[1])};
        const EsitoEsporta esito = esportaCsv(Connessione, cartella.path(), std::nullopt);
        QVERIFY2(esito.riuscito, qPrintable(esito.errore));
        QCOMPARE(esito.file, attesi);
        for (const QString &nome : presenti)
            QCOMPARE(leggi(cartella.filePath(nome)), QByteArray("di prima"));
    }

    void cartellaImpossibile() {
        const QString file = dir_.filePath(QStringLiteral("un-file"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const EsitoEsporta esito = esportaCsv(Connessione, file + QStringLiteral("/sotto"), {});
        QVERIFY(!esito.riuscito);
        QVERIFY(esito.errore.startsWith(QStringLiteral("Non riesco a creare la cartella")));
        QVERIFY(!esito.errore.contains(QLatin1Char('\n')));
    }

    void rigaDiComando() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("numerillo-prova-esporta"));
        const QString archivio = percorsoArchivio();
        QFile::remove(archivio);
        QString testoOut, testoErr;
        QTextStream out(&testoOut), err(&testoErr);
        const QString cartella = dir_.filePath(QStringLiteral("riga"));

        // No store yet: one line, non-zero.
        QCOMPARE(esportaDaRigaDiComando(cartella, out, err), 1);
        QVERIFY(testoOut.isEmpty());
        QCOMPARE(testoErr.count(QLatin1Char('\n')), 1);
        QVERIFY(testoErr.startsWith(QStringLiteral("Non c'è ancora nessun archivio")));

        QDir().mkpath(QFileInfo(archivio).absolutePath());
        // The store keeps its latest rows in its write-ahead log: fold them into the file
        // before copying it alone.
        QSqlQuery piega(QSqlDatabase::database(Connessione));
        QVERIFY(piega.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        QVERIFY(QFile::copy(dir_.filePath(QStringLiteral("progressi.sqlite")), archivio));
        testoErr.clear();
        QCOMPARE(esportaDaRigaDiComando(cartella, out, err), 0);
        // The folder was not there: made, and said, on the error stream (the output holds
        // the files' names alone, for scripts).
        QCOMPARE(testoErr, QStringLiteral("Creata la cartella %1.\n").arg(cartella));
        QCOMPARE(testoOut, cartella + QStringLiteral("/gocce.csv\n") + cartella +
                               QStringLiteral("/tabelle.csv\n"));
        QCOMPARE(righeCsv(cartella + QStringLiteral("/tabelle.csv")).size(), 5);

        // A folder whose parent is missing too is a path mistyped: refused, nothing made.
        const QString lontana = dir_.filePath(QStringLiteral("manca/sotto"));
        testoOut.clear();
        testoErr.clear();
        QCOMPARE(esportaDaRigaDiComando(lontana, out, err), 1);
        QVERIFY(testoOut.isEmpty());
        QCOMPARE(testoErr.count(QLatin1Char('\n')), 1);
        QVERIFY2(testoErr.contains(QStringLiteral("non c'è")), qPrintable(testoErr));
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("manca"))));
#ifdef Q_OS_LINUX
        // A folder no file can go in: the reason in Italian, not the C library's English.
        testoErr.clear();
        QCOMPARE(esportaDaRigaDiComando(QStringLiteral("/proc"), out, err), 1);
        QCOMPARE(testoErr.count(QLatin1Char('\n')), 1);
        QVERIFY2(testoErr.startsWith(QStringLiteral("Non riesco a scrivere in /proc: ")),
                 qPrintable(testoErr));
        QVERIFY2(!testoErr.contains(QStringLiteral("No such")) &&
                     !testoErr.contains(QStringLiteral("denied")),
                 qPrintable(testoErr));
#endif
        QFile::remove(archivio);
    }
};

QTEST_GUILESS_MAIN(TestEsportaCsv)
#include "tst_esportacsv.moc"
