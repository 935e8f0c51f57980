// The CSV export read back by Python's csv module, as a spreadsheet would read it: the
// rows of the hand-made history, names with commas, quotes, accents and an emoji intact;
// the separator each language's spreadsheets expect, and earlier exports left in place.
#include "Archivio.h"
#include "EsportaDaRiga.h"
#include "ParoleArchivio.h"
#include "ParoleEsporta.h"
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
// QTest::addColumn() and QFETCH hold their cells by metatype. Here std::nullopt asks the export
// for both children and a value for the one with that id.
Q_DECLARE_METATYPE(Opzione)

namespace {

// The connection opened in initTestCase(). Later tests reach the same store by this name, with
// QSqlDatabase::database(Connessione).
const QString Connessione = QStringLiteral("prova");

// Bytes as they are on disk: without QIODevice::Text the line ends and the encoding mark stay
// visible. A file that does not open gives an empty array, so comparing it with non-empty content
// fails.
QByteArray leggi(const QString &percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The order matters: the expected rows below follow it by position, and oreLocali() counts on
// "quando" at index 1 and "fuso" at the end.
const QStringList IntestazioneGocce{"bambino",   "quando",   "tabella",    "fattore",
                                    "valore",    "esatta",   "prima",      "mezzo",
                                    "durata_ms", "sessione", "id_bambino", "fuso"};
// Same ends as the drops' header, so one loop in oreLocali() can check both files. "ripasso" is 1
// for a review board, whose "tabella" is empty.
const QStringList IntestazioneTabelle{"bambino",  "quando",     "tabella",          "tentativi",
                                      "errori",   "esatti",     "punteggio_decimi", "durata_ms",
                                      "sessione", "id_bambino", "ripasso",          "fuso"};

} // namespace

// The tests share one store on disk and one temporary folder, and run in the order they are
// declared. The counts of 24 drops and 4 finished tables hold only while each test takes its own
// rows away again, which scope guards do even when a check returns early. Exports go to folders
// named after the test or its data row, because a folder that already holds an export would change
// the files' names.
class TestEsportaCsv : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Runs once before the others: a failed check or a skip here keeps the whole class from
    // running.
    void initTestCase() {
        // The files below are read with commas, whatever the machine's language.
        QLocale::setDefault(QLocale::c());
        // Schema and time zone come before the store is opened and filled. The rows expected
        // further down carry Rome's hours and its +01:00.
        schemaArchivio();
        QVERIFY(fusoDiRoma());
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed to read the files back");
        // A real file and not a store in memory, because rigaDiComando() later copies it from this
        // path.
        const StatoArchivio stato =
            apriArchivio(dir_.filePath(QStringLiteral("progressi.sqlite")), Connessione);
        QVERIFY2(stato.pronto(), qPrintable(testoPer(stato)));
        QVERIFY(scriviStoria(Connessione));
    }

    // "testo" is the name as typed, "campo" the cell as written in the file. The cases cover plain
    // text left bare, text that needs quotes, and text that begins like a formula.
    void campo_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("semplice") << "Anna"
                                  << "Anna";
        QTest::newRow("accenti") << "Zoë Niccolò"
                                 << "Zoë Niccolò";
        QTest::newRow("virgola") << "Rossi, Anna"
                                 << "\"Rossi, Anna\"";
        // Quotes around the cell, and each quote inside doubled: Anna "Nina" becomes "Anna
        // ""Nina""".
        QTest::newRow("virgolette") << "Anna \"Nina\""
                                    << "\"Anna \"\"Nina\"\"\"";
        QTest::newRow("a capo") << "Anna\r\nNina"
                                << "\"Anna\r\nNina\"";
        // Quoted although the comma is the usual separator: campoCsv() is given only the text, so
        // one form has to suit files split by semicolons too.
        QTest::newRow("punto e virgola") << "Anna; Nina"
                                         << "\"Anna; Nina\"";
        // What a spreadsheet would run: a quote mark first, inside the quotes.
        QTest::newRow("uguale") << "=1+1"
                                << "\"'=1+1\"";
        // A harmless phone number gets the mark too: the first character decides, not what follows
        // it.
        QTest::newRow("più") << "+39 333"
                             << "\"'+39 333\"";
        QTest::newRow("meno") << "-Anna"
                              << "\"'-Anna\"";
        QTest::newRow("chiocciola") << "@SUM(A1)"
                                    << "\"'@SUM(A1)\"";
        // A tab in front counts as a beginning of its own, so the equals sign behind it does not
        // have to be looked for.
        QTest::newRow("tab") << "\t=1"
                             << "\"'\t=1\"";
        QTest::newRow("ritorno") << "\r=1"
                                 << "\"'\r=1\"";
        // Both rules together: the apostrophe goes in front, and the link's own quotes are doubled
        // inside the outer pair.
        QTest::newRow("collegamento") << "=HYPERLINK(\"http://x\",\"y\")"
                                      << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        // The same signs past the first character change nothing: no apostrophe and no quotes.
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
        // Of the 24 drops 6 are Luca's, which leaves 18 before his in time order. That is why
        // gocce() looks at csv[18], with the header at index 0.
        QTest::newRow("tutti") << Opzione() << 24;
        QTest::newRow("Luca") << Opzione(IdLuca) << 6;
    }
    void gocce() {
        QFETCH(Opzione, bambino);
        QFETCH(int, righe);
        // A folder for each data row, so both exports find it empty and write plain gocce.csv,
        // without a number.
        const QString cartella =
            dir_.filePath(QStringLiteral("esporta-") + QTest::currentDataTag());
        const EsitoEsporta esito = esportaCsv(Connessione, cartella, bambino);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        QCOMPARE(esito.gocce, righe);
        const QString percorso = cartella + QStringLiteral("/gocce.csv");
        QCOMPARE(esito.file.value(0), percorso);
        const QByteArray byte = leggi(percorso);
        // The literal is split after the encoding mark on purpose: a hex escape takes in all the
        // hex digits that follow, and would swallow the "ba" of "bambino".
        QVERIFY(byte.startsWith("\xEF\xBB\xBF"
                                "bambino,quando,"));
        // One line end for the header and one for each drop, the last included: 25 for 24 drops.
        // It holds because no name in the history has a line break in it.
        QCOMPARE(byte.count("\r\n"), righe + 1);
        const QList<QStringList> csv = righeCsv(percorso);
        QCOMPARE(csv.size(), righe + 1);
        QCOMPARE(csv[0], IntestazioneGocce);
        // Looked up by content, since its position differs between the full export and Luca's own.
        // The drop is right: table 2, factor 3, value 6.
        const QStringList luca{
            NomeLuca, "2026-12-15T09:01:00", "2", "3", "6", "1", "1", "tocco", "3400", "s4", IdLuca,
            "+01:00"};
        QVERIFY(csv.contains(luca));
        // The checks by index below hold only for the export of both children.
        if (bambino)
            return;
        // A wrong drop: 49 put on 7 × 8, which is 56, so "esatta" is 0 while the slot's factor is
        // still written.
        QCOMPARE(csv[1], (QStringList{"Anna", "2026-12-14T10:01:00", "7", "8", "49", "0", "1",
                                      "mouse", "1600", "s1", IdAnna, "+01:00"}));
        // A drop away from every slot has no factor.
        QCOMPARE(csv[7], (QStringList{"Anna", "2026-12-14T10:02:00", "7", "", "14", "0", "1",
                                      "mouse", "2200", "s1", IdAnna, "+01:00"}));
        // Ordered by time: the drop after midnight in Rome comes before Luca's.
        QCOMPARE(csv[18][1], QStringLiteral("2026-12-15T00:34:00"));
    }

    // Times are the local time of the PC that writes the file, to the second, with their
    // offset from UTC beside them: the hour that repeats when summer time ends is told apart
    // by it, and a time a millisecond before midnight stays on its day.
    void oreLocali_data() {
        // Bytes rather than a QString, because fusoDi() is called with a plain C string.
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("quando");
        QTest::addColumn<QString>("fuso");
        // Year, month, day, hour, minute, second and milliseconds, in UTC. The expected local
        // times are written out by hand, so the test does not lean on the conversion it checks.
        const auto utc = [](int a, int m, int g, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(a, m, g), QTime(h, mi, s, ms), Qt::UTC);
        };
        // 18:18:08.603 UTC is 19:18:08 in Rome: an hour added, the 603 milliseconds dropped.
        QTest::newRow("Roma, inverno")
            << QByteArray("Europe/Rome") << utc(2027, 1, 2, 18, 18, 8, 603) << "2027-01-02T19:18:08"
            << "+01:00";
        QTest::newRow("Roma, estate")
            << QByteArray("Europe/Rome") << utc(2027, 7, 1, 7, 0, 0) << "2027-07-01T09:00:00"
            << "+02:00";
        // On this night Rome's clocks go back at 01:00 UTC. 00:30 UTC is still two hours behind
        // local time, so it reads 02:30.
        QTest::newRow("Roma, 2:30 d'estate")
            << QByteArray("Europe/Rome") << utc(2026, 10, 25, 0, 30, 0) << "2026-10-25T02:30:00"
            << "+02:00";
        // An hour later the offset is one hour and 01:30 UTC reads 02:30 again: only "fuso"
        // differs from the row before.
        QTest::newRow("Roma, 2:30 un'ora dopo")
            << QByteArray("Europe/Rome") << utc(2026, 10, 25, 1, 30, 0) << "2026-10-25T02:30:00"
            << "+01:00";
        // Cut, not rounded: rounding 23:59:59.999 up would move the row to the first of January
        // 2027.
        QTest::newRow("Roma, prima di mezzanotte")
            << QByteArray("Europe/Rome") << utc(2026, 12, 31, 22, 59, 59, 999)
            << "2026-12-31T23:59:59"
            << "+01:00";
        QTest::newRow("New York") << QByteArray("America/New_York") << utc(2027, 1, 2, 18, 18, 8)
                                  << "2027-01-02T13:18:08"
                                  << "-05:00";
        // An offset that is not whole hours: 18:18 plus 5:30 is 23:48. Writing hours alone would
        // lose the half.
        QTest::newRow("Calcutta") << QByteArray("Asia/Kolkata") << utc(2027, 1, 2, 18, 18, 8)
                                  << "2027-01-02T23:48:08"
                                  << "+05:30";
        // Zero is spelled out as +00:00, not as "Z" or an empty cell.
        QTest::newRow("UTC") << QByteArray("UTC") << utc(2027, 1, 2, 18, 18, 8)
                             << "2027-01-02T18:18:08"
                             << "+00:00";
    }
    void oreLocali() {
        QFETCH(QByteArray, zona);
        QFETCH(QDateTime, utc);
        QFETCH(QString, quando);
        QFETCH(QString, fuso);
        // Set up before the zone is changed, so Rome's comes back after a failed check or a skip
        // as well. The tests that follow expect its hours.
        const auto roma = qScopeGuard([] { fusoDiRoma(); });
        if (!fusoDi(zona.constData()))
            QSKIP("this system's time zone is the process's own");
        QSqlQuery q(QSqlDatabase::database(Connessione));
        // One drop of Luca's at that moment and one finished table, then both taken away.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO gocce VALUES ('ora', 's4', ?, ?, 2, 3, 6, 1, "
                                         "'mouse', 1000, 1)")));
        q.addBindValue(IdLuca);
        q.addBindValue(utc.toMSecsSinceEpoch());
        QVERIFY(esegui(q));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO tabelle_finite VALUES ('ora', 's4', ?, ?, 2, "
                                         "11, 0, 11, 100, 60000)")));
        q.addBindValue(IdLuca);
        q.addBindValue(utc.toMSecsSinceEpoch());
        QVERIFY(esegui(q));
        // Later tests count the rows of the same store, so the two added here must go even if a
        // check below returns early.
        const auto togli = qScopeGuard([] {
            QSqlQuery t(QSqlDatabase::database(Connessione));
            t.exec(QStringLiteral("DELETE FROM gocce WHERE id = 'ora'"));
            t.exec(QStringLiteral("DELETE FROM tabelle_finite WHERE id = 'ora'"));
        });
        const QString cartella = dir_.filePath(QStringLiteral("ore-") + QTest::currentDataTag());
        const EsitoEsporta esito = esportaCsv(Connessione, cartella, IdLuca);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        for (const QString &file : esito.file) {
            const QList<QStringList> csv = righeCsv(file);
            // This check also guards the next one: with an unreadable file value() gives an empty
            // string and the test stops here, before last() is called on an empty list.
            QCOMPARE(csv.value(0).value(1), QStringLiteral("quando"));
            QCOMPARE(csv.value(0).last(), QStringLiteral("fuso"));
            // Counts the rows with the expected time. Exactly one must match in each file: none
            // would mean a wrong hour, which the loop alone would let pass.
            int trovate = 0;
            for (const QStringList &riga : csv.mid(1))
                if (riga.value(1) == quando) {
                    // The file has no milliseconds, so the moment compared below drops its own:
                    // 18:18:08.603 UTC is checked as 18:18:08.000.
                    QCOMPARE(riga.last(), fuso);
                    // The two together are the moment the store keeps.
                    QCOMPARE(QDateTime::fromString(quando + fuso, Qt::ISODate),
                             utc.addMSecs(-utc.time().msec()));
                    ++trovate;
                }
            QVERIFY2(trovate == 1, qPrintable(file));
        }
    }

    // A finished review board is no table's: no table in its row, and marked as one.
    void tabelle() {
        QSqlQuery q(QSqlDatabase::database(Connessione));
        // Marks the finished table of session s2 by its id. The export must then leave its
        // "tabella" empty and write 1 under "ripasso", with 0 for the other three.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO ripassi_finiti (id) SELECT id FROM "
                                      "tabelle_finite WHERE sessione = 's2'")));
        const auto togli = qScopeGuard([] {
            QSqlQuery(QSqlDatabase::database(Connessione))
                .exec(QStringLiteral("DELETE FROM ripassi_finiti"));
        });
        const QString cartella = dir_.filePath(QStringLiteral("tabelle"));
        const EsitoEsporta esito = esportaCsv(Connessione, cartella, std::nullopt);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        QCOMPARE(esito.tabelle, 4);
        QCOMPARE(esito.file.value(1), cartella + QStringLiteral("/tabelle.csv"));
        const QList<QStringList> csv = righeCsv(esito.file.value(1));
        // The scores agree with exact answers over attempts: 11 of 14 is 0.786, written 79, and 11
        // of 12 is 0.917, written 92. The whole list is compared, so order and header count too.
        QCOMPARE(csv, (QList<QStringList>{IntestazioneTabelle,
                                          {"Anna", "2026-12-14T10:19:00", "7", "14", "3", "11",
                                           "79", "600000", "s1", IdAnna, "0", "+01:00"},
                                          {"Anna", "2026-12-14T16:07:00", "", "12", "1", "11", "92",
                                           "600000", "s2", IdAnna, "1", "+01:00"},
                                          {"Anna", "2026-12-15T00:39:00", "3", "13", "2", "11",
                                           "85", "600000", "s3", IdAnna, "0", "+01:00"},
                                          {NomeLuca, "2026-12-15T09:04:00", "2", "11", "0", "11",
                                           "100", "600000", "s4", IdLuca, "0", "+01:00"}}));
    }

    // Each separator splits the same cells; the header too.
    void separatori_data() {
        // The comma has no row of its own: it is the reference the other two are compared with.
        QTest::addColumn<QChar>("separatore");
        QTest::newRow("punto e virgola") << QChar(';');
        QTest::newRow("tab") << QChar('\t');
    }
    void separatori() {
        QFETCH(QChar, separatore);
        // The second data row exports into this folder again and gets numbered names, so the files
        // are reached through esito.file and not by a fixed path.
        const EsitoEsporta virgola =
            esportaCsv(Connessione, dir_.filePath(QStringLiteral("virgola")), std::nullopt);
        OpzioniEsporta opzioni;
        opzioni.separatore = separatore;
        const EsitoEsporta altro =
            esportaCsv(Connessione, dir_.filePath(QStringLiteral("sep-") + QTest::currentDataTag()),
                       std::nullopt, opzioni);
        QVERIFY2(virgola.riuscito && altro.riuscito,
                 qPrintable(testoPer(virgola.errore) + testoPer(altro.errore)));
        for (int i = 0; i < 2; ++i) {
            const QList<QStringList> attese = righeCsv(virgola.file[i]);
            // Two empty lists would compare equal: there must be at least one row under the
            // header.
            QVERIFY(attese.size() > 1);
            QCOMPARE(righeCsv(altro.file[i], separatore), attese);
            // Read as bytes, to see the separator itself right after the first header cell, which
            // the parsed rows no longer show.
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
        // The decimal sign decides: Italy writes 1,5, so a comma between cells would clash with
        // the one inside numbers.
        QTest::newRow("italiano") << QLocale(QLocale::Italian, QLocale::Italy) << QChar(';');
        QTest::newRow("tedesco") << QLocale(QLocale::German, QLocale::Germany) << QChar(';');
        QTest::newRow("inglese") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(',');
        // Same language as the first row, another country: Swiss numbers take a decimal point, so
        // the comma stays free to separate cells.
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
        // gocce.csv is free here but is not used: the pair shares one number, and tabelle.csv is
        // taken.
        QTest::newRow("solo tabelle.csv")
            << QStringList{"tabelle.csv"} << QStringList{"gocce (2).csv", "tabelle (2).csv"};
        // The plain names are both taken and number 2 is taken by half a pair, so 3 is the first
        // that suits both.
        QTest::newRow("la coppia e tabelle (2).csv")
            << QStringList{"gocce.csv", "tabelle.csv", "tabelle (2).csv"}
            << QStringList{"gocce (3).csv", "tabelle (3).csv"};
    }
    void nomiLiberi() {
        QFETCH(QStringList, presenti);
        QFETCH(QStringList, scritti);
        const QDir cartella(dir_.filePath(QStringLiteral("liberi-") + QTest::currentDataTag()));
        QVERIFY(cartella.mkpath(QStringLiteral(".")));
        // Each file is closed at the end of its turn, so its text is on disk before the export
        // looks at the folder.
        for (const QString &nome : presenti) {
            QFile f(cartella.filePath(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("di prima");
        }
        const QStringList attesi{cartella.filePath(scritti[0]), cartella.filePath(scritti[1])};
        const EsitoEsporta esito = esportaCsv(Connessione, cartella.path(), std::nullopt);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        QCOMPARE(esito.file, attesi);
        for (const QString &nome : presenti)
            QCOMPARE(leggi(cartella.filePath(nome)), QByteArray("di prima"));
    }

    // Another export takes the number between the check and the move: here a name that
    // looks free (a link to nothing) and is not. The drops' file already moved goes back,
    // and the pair takes the next number: no lone gocce.csv is left, and the export works.
    void numeroPresoNelFrattempo() {
        const QDir cartella(dir_.filePath(QStringLiteral("preso")));
        QVERIFY(cartella.mkpath(QStringLiteral(".")));
        const QString preso = cartella.filePath(QStringLiteral("tabelle.csv"));
        // QFileInfo::exists() follows the link and answers false because its target is missing,
        // while the name itself is occupied. Where that cannot be set up, the case cannot be
        // tried.
        if (!QFile::link(cartella.filePath(QStringLiteral("non-c-e")), preso) ||
            QFileInfo::exists(preso))
            QSKIP("no link to nothing on this system");
        const EsitoEsporta esito = esportaCsv(Connessione, cartella.path(), std::nullopt);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        QCOMPARE(esito.file, (QStringList{cartella.filePath(QStringLiteral("gocce (2).csv")),
                                          cartella.filePath(QStringLiteral("tabelle (2).csv"))}));
        // QDir::System is what lists a broken link, and Hidden would show a temporary file left
        // behind. By name, the space in "tabelle (2).csv" sorts before the dot of "tabelle.csv".
        QCOMPARE(cartella.entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                        QDir::NoDotAndDotDot,
                                    QDir::Name),
                 (QStringList{"gocce (2).csv", "tabelle (2).csv", "tabelle.csv"}));
        // The drops' file was moved, taken back and moved again: it must still hold the header and
        // its 24 rows.
        QCOMPARE(righeCsv(esito.file[0]).size(), 25);
    }

    // A plain file stands where a parent folder would have to be, so creating the folder fails
    // whatever the user's permissions.
    void cartellaImpossibile() {
        const QString file = dir_.filePath(QStringLiteral("un-file"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const EsitoEsporta esito = esportaCsv(Connessione, file + QStringLiteral("/sotto"), {});
        QVERIFY(!esito.riuscito);
        QVERIFY(
            testoPer(esito.errore).startsWith(QStringLiteral("Non riesco a creare la cartella")));
        // The reason stays on one line, as the command line's error output is expected to.
        QVERIFY(!testoPer(esito.errore).contains(QLatin1Char('\n')));
    }

    void rigaDiComando() {
        // Test mode sends QStandardPaths to folders apart from the user's. It is set, with the
        // application's name, before percorsoArchivio() is asked, because the file at that path is
        // deleted and replaced below.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("numerillo-prova-esporta"));
        const QString archivio = percorsoArchivio();
        // A run that stopped halfway may have left its store here. It would spoil the case without
        // a store, and QFile::copy() does not overwrite.
        QFile::remove(archivio);
        QString testoOut, testoErr;
        // The streams append to the two strings, which are cleared between calls so that each
        // check sees one call's text.
        QTextStream out(&testoOut), err(&testoErr);
        const QString cartella = dir_.filePath(QStringLiteral("riga"));

        // No store yet: one line, non-zero.
        QCOMPARE(esportaDaRigaDiComando(cartella, out, err), 1);
        QVERIFY(testoOut.isEmpty());
        QCOMPARE(testoErr.count(QLatin1Char('\n')), 1);
        QVERIFY(testoErr.startsWith(QStringLiteral("Non c'è ancora nessun archivio")));

        // QFile::copy() does not create missing folders.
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
        // The four finished tables and the header, read from the copied store.
        QCOMPARE(righeCsv(cartella + QStringLiteral("/tabelle.csv")).size(), 5);

        // A folder whose parent is missing too is a path mistyped: refused, nothing made.
        const QString lontana = dir_.filePath(QStringLiteral("manca/sotto"));
        testoOut.clear();
        testoErr.clear();
        QCOMPARE(esportaDaRigaDiComando(lontana, out, err), 1);
        QVERIFY(testoOut.isEmpty());
        QCOMPARE(testoErr.count(QLatin1Char('\n')), 1);
        QVERIFY2(testoErr.contains(QStringLiteral("non c'è")), qPrintable(testoErr));
        // The missing parent must not be left behind by a refused export.
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("manca"))));
#ifdef Q_OS_LINUX
        // A folder no file can go in: the reason in Italian, not the C library's English.
        testoErr.clear();
        // /proc exists but takes no new files, not even from root, so the failure comes from
        // writing and not from a missing folder.
        QCOMPARE(esportaDaRigaDiComando(QStringLiteral("/proc"), out, err), 1);
        QCOMPARE(testoErr.count(QLatin1Char('\n')), 1);
        QVERIFY2(testoErr.startsWith(QStringLiteral("Non riesco a scrivere in /proc: ")),
                 qPrintable(testoErr));
        // Pieces of the system's usual English messages for a missing file and a refused
        // permission: either would mean the raw text got through.
        QVERIFY2(!testoErr.contains(QStringLiteral("No such")) &&
                     !testoErr.contains(QStringLiteral("denied")),
                 qPrintable(testoErr));
#endif
        QFile::remove(archivio);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestEsportaCsv)
#include "tst_esportacsv.moc"
