// The teacher's view of a class on a real server: two classes with a teacher each, a few
// drops counted by hand; the figures read under the teacher's login, the other class out
// of sight, the window's cells as a screen reader names them, the class's CSV read back
// by Python's csv module, and a wrong password told in Italian without hanging.
#include "Classe.h"
#include "ClasseProva.h"
#include "Connessione.h"
#include "EsitoProva.h"
#include "EsportaClasse.h"
#include "FakeProgressi.h"
#include "FoglioCalc.h"
#include "GrigliaClasse.h"
#include "GrigliaProdotti.h"
#include "LetturaClasse.h"
#include "ParoleEsporta.h"
#include "RigheCsv.h"
#include "ServerProva.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>

using namespace numerillo;
using namespace numerillo::prova;
using numerillo::test::righeCsv;

namespace {} // namespace

// Drives the class reader, the teacher's window and the class export against one running server
// loaded with two classes. initTestCase loads the classes and opens the connections "a" and "b",
// which stay open for the whole run; tests hand those names to LetturaClasse and esportaClasse,
// while the window tests pass apriClasse a connection string. Qt Test runs the slots in the order
// written, and data, folder and fake dialogs are shared. Tests that change rows undo them through
// scope guards, except gocceArrivateDopo, whose drops stay, so tests that expect the first figures
// must come before it.
class TestClasse : public QObject {
    Q_OBJECT

    ServerProva server;
    // Holds the files loaded at the start, among them classi.sql, which dallaVersione1 reads
    // again. Each export goes to a subfolder of its own (csv, calc, accanto, prima, istantanea,
    // dopo), so that files of one test never change the names another one gets.
    QTemporaryDir cartella;
    // Shared by all the window tests, and its records pile up: guida clears the list of opened
    // guides before counting, and finestraEdEsportazione relies on no earlier test having brought
    // up an information dialog.
    test::FakeProgressi finti;

    QString conninfo(const QString &utente, const QString &altro = {}) const {
        return conninfoServer(server.conninfo(utente, altro));
    }

    // Opens the teacher's connection on this thread as `nome`.
    bool apri(const QString &nome, const QString &utente) {
        // A refusal becomes a warning in the log and a false return, so the caller's QVERIFY fails
        // with the reason printed above it. A connection that opened stays registered under its
        // name until cleanupTestCase; Qt allows its use only on the thread that made it.
        QString errore;
        const bool aperto = prova::riuscito(apriServer(nome, conninfo(utente)), errore);
        if (!aperto)
            qWarning("%s", qPrintable(errore));
        return aperto;
    }

private slots:
    void initTestCase() {
        // The export writes the PC's local time: Rome's here, whatever the machine's.
        qputenv("TZ", "Europe/Rome");
        // Setting the variable is not enough: tzset makes the C library read it again. This must
        // come before any export. The drops are of December, hence +01:00 in the files:
        // 1765965600000 ms is 10:00 UTC and 11:00 in Rome.
        tzset();
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QString uscita;
        QVERIFY2(caricaClassi(server, cartella.path(), &uscita), qPrintable(uscita));
        QVERIFY(apri(QStringLiteral("a"), QStringLiteral("maestra_a")));
        QVERIFY(apri(QStringLiteral("b"), QStringLiteral("maestro_b")));
    }

    void cleanupTestCase() {
        // The handle from database() is a temporary that is gone by the end of its statement;
        // removeDatabase warns and leaves queries broken if a handle is still alive. The false
        // keeps the lookup from opening a connection that is closed.
        for (const QString &nome : {QStringLiteral("a"), QStringLiteral("b")}) {
            QSqlDatabase::database(nome, false).close();
            QSqlDatabase::removeDatabase(nome);
        }
    }

    void soloLeProprieClassi_data() {
        QTest::addColumn<QString>("connessione");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("nome");
        QTest::newRow("maestra_a") << "a" << ClasseA << "3A";
        QTest::newRow("maestro_b") << "b" << ClasseB << "3B";
    }
    void soloLeProprieClassi() {
        QFETCH(QString, connessione);
        QFETCH(QString, classe);
        QFETCH(QString, nome);
        const LetturaClasse lettura(connessione);
        // The whole list is compared, so a second class showing up under either login fails the
        // test just as a missing one does.
        QCOMPARE(lettura.classi(), (QList<ClasseServer>{{classe, nome}}));
        QVERIFY2(lettura.errore().isEmpty(), qPrintable(lettura.errore()));
    }

    void figureContateAMano() {
        const LetturaClasse lettura(QStringLiteral("a"));
        const QList<RigaClasse> righe = lettura.righe(ClasseA);
        QVERIFY2(lettura.errore().isEmpty(), qPrintable(lettura.errore()));
        QCOMPARE(righe.size(), 3);
        QCOMPARE(righe[0].bambino.nome, QStringLiteral("Anna"));
        QCOMPARE(righe[1].bambino.nome, QStringLiteral("Carlo"));
        QCOMPARE(righe[2].bambino.nome, NomeZoe);
        // tabelle counts from 0, so index 6 is the table of 7, and a cell holds tries and right
        // ones. Anna's {4, 3} is read by the window as 75% on 4. Carlo has no drops, yet he keeps
        // his row, with ten empty cells.
        QCOMPARE(righe[0].tabelle[6], (CellaGriglia{4, 3}));
        QCOMPARE(righe[0].tabelle[1], (CellaGriglia{1, 1}));
        QCOMPARE(righe[0].tabelle[7], CellaGriglia{});
        QCOMPARE(righe[1].tabelle, (std::array<CellaGriglia, 10>{}));
        QCOMPARE(righe[2].tabelle[6], (CellaGriglia{3, 2}));

        // A cell belongs to the tile that was dropped, not to the place it landed on. The two
        // wrong first tries in 7 X 8 are tiles of 56 put elsewhere, and 7 X 9 stays at {1, 1}. The
        // sums must agree with the children's rows: 5+1+1 tries on the 7 are Anna's 4 and Zoe's 3,
        // and 3+1+1 right ones are their 3 and 2. Comparing all the cells also proves the others
        // empty.
        Griglia attesa;
        attesa.a(7, 8) = {5, 3};
        attesa.a(7, 7) = {1, 1};
        attesa.a(7, 9) = {1, 1};
        attesa.a(2, 2) = {1, 1};
        const Griglia griglia = lettura.griglia(ClasseA);
        QVERIFY2(lettura.errore().isEmpty(), qPrintable(lettura.errore()));
        QCOMPARE(griglia.celle, attesa.celle);

        // Each entry reads table, factor, value given, times: 56 was given for 7 X 9 twice and for
        // 7 X 6 once, the most frequent first. Unlike the grid, this list keeps the place where
        // the wrong tile landed.
        QCOMPARE(lettura.piuMancati(ClasseA, 10), (QList<Mancato>{{7, 9, 56, 2}, {7, 6, 56, 1}}));
        QVERIFY2(lettura.errore().isEmpty(), qPrintable(lettura.errore()));
    }

    // The grid's edges: a factor of 10 (tile 70 on the 7) and of 0 (tile 0 on the 3) are
    // counted in their own cells and in the child's tables.
    void bordiDellaGriglia() {
        bool ok = false;
        server.psql(QStringLiteral(
                        "SET ROLE numerillo_tecnico; "
                        "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, "
                        "fattore, valore, esatta, mezzo, durata_ms, prima) VALUES "
                        "('bbbbbbbb-0000-4000-8000-00000000e001', '%1', '%2', 1765965700000, "
                        "7, 10, 70, true, 'mouse', 900, true), "
                        "('bbbbbbbb-0000-4000-8000-00000000e002', '%1', '%2', 1765965701000, "
                        "3, 0, 0, true, 'mouse', 900, true)")
                        .arg(QStringLiteral("bbbbbbbb-0000-4000-8000-0000000005b1"), Bruno),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        // A failed QVERIFY or QCOMPARE returns from the function at once, so the clean-up has to
        // hang on a scope guard. The pattern ends in e%, which matches the two ids added above,
        // e001 and e002.
        const auto togli = qScopeGuard([this] {
            server.psql(QStringLiteral("SET ROLE numerillo_tecnico; DELETE FROM numerillo.gocce "
                                       "WHERE id::text LIKE 'bbbbbbbb-0000-4000-8000-00000000e%'"));
        });
        const LetturaClasse lettura(QStringLiteral("b"));
        const Griglia griglia = lettura.griglia(ClasseB);
        QVERIFY2(lettura.errore().isEmpty(), qPrintable(lettura.errore()));
        QCOMPARE(griglia.a(7, 10), (CellaGriglia{1, 1}));
        QCOMPARE(griglia.a(3, 0), (CellaGriglia{1, 1}));
        const QList<RigaClasse> righe = lettura.righe(ClasseB);
        QCOMPARE(righe.size(), 1);
        // Bruno's table of 7 has four tries and one right: the 70 just added, beside the three
        // wrong tiles of 56. The 70 and the 0 must each find a cell of the grid, whose factors run
        // from 0 to 10.
        QCOMPARE(righe[0].tabelle[6], (CellaGriglia{4, 1})); // and his three 56s, all wrong
        QCOMPARE(righe[0].tabelle[2], (CellaGriglia{1, 1}));
    }

    // Asked by id, the other teacher's class still gives nothing: the rows are not there.
    void altraClasseNonSiVede() {
        const LetturaClasse lettura(QStringLiteral("a"));
        QCOMPARE(lettura.bambini(ClasseB), QList<Bambino>());
        QCOMPARE(lettura.righe(ClasseB), QList<RigaClasse>());
        QCOMPARE(lettura.griglia(ClasseB).celle, Griglia().celle);
        QCOMPARE(lettura.piuMancati(ClasseB, 10), QList<Mancato>());
        // Empty results alone could also come from a query that failed; the empty error shows that
        // the server answered and simply had no rows for this login.
        QVERIFY2(lettura.errore().isEmpty(), qPrintable(lettura.errore()));
    }

    // The class window's "Guida" and F1 open the teachers' guide, with or without a server.
    void guida() {
        // libpq takes a host that starts with a slash as the folder of a Unix socket. This folder
        // does not exist, so no server is reached and the guide has to open without one.
        const std::unique_ptr<Classe> finestra = apriClasse(
            QStringLiteral("host=/nessuna-cartella dbname=x connect_timeout=1"), &finti.servizi);
        finestra->show();
        QApplication::setActiveWindow(finestra.get());
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        finti.guida.aperte.clear();
        QTest::mouseClick(finestra->pulsanteGuida(), Qt::LeftButton);
        QTest::keyClick(finestra.get(), Qt::Key_F1);
        // One entry from the click and one from F1, both for the teachers' page.
        QCOMPARE(finti.guida.aperte, (QStringList{"insegnanti", "insegnanti"}));
    }

    void finestraEdEsportazione() {
        // Checked before anything else, so without Python the whole test is skipped, the window's
        // part included.
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed to read the files back");
        const std::unique_ptr<Classe> finestra =
            apriClasse(server.conninfo(QStringLiteral("maestra_a")), &finti.servizi);
        QCOMPARE(finestra->windowTitle(), QStringLiteral("Numerillo - Classe"));
        finestra->show();
        // QApplication::focusWidget, used below to follow the arrows, knows only the focus of the
        // active window.
        QApplication::setActiveWindow(finestra.get());
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        // The class is read while the event loop runs, so the cells may be looked at only once
        // letta() is true. The status line is then hidden.
        QTRY_VERIFY_WITH_TIMEOUT(finestra->letta(), 30000);
        QVERIFY(finestra->stato()->isHidden());
        QCOMPARE(finestra->sceltaClasse()->count(), 1);
        QCOMPARE(finestra->sceltaClasse()->currentText(), QStringLiteral("3A"));

        GrigliaClasse *bambini = finestra->bambini();
        QCOMPARE(bambini->righe(), 3);
        // Here the second argument is the table itself, 7 for the 7, not the index 6 used in
        // tabelle. A single try is announced as too few, without a percentage; Zoe's two right out
        // of three are rounded from 66.7 to 67.
        QCOMPARE(bambini->cella(0, 7)->accessibleName(),
                 QStringLiteral("Anna, tabellina del 7: 75% giuste su 4"));
        QCOMPARE(bambini->cella(0, 2)->accessibleName(),
                 QStringLiteral("Anna, tabellina del 2: 1 prova, troppo poche"));
        QCOMPARE(bambini->cella(1, 5)->accessibleName(),
                 QStringLiteral("Carlo, tabellina del 5: nessuna prova"));
        QCOMPARE(bambini->cella(2, 7)->accessibleName(),
                 NomeZoe + QStringLiteral(", tabellina del 7: 67% giuste su 3"));
        QCOMPARE(finestra->griglia()->cella(7, 8)->accessibleName(),
                 QStringLiteral("7 X 8: 60% giuste su 5"));

        // The arrows move from Anna's 7 down to Carlo's and right to his 8.
        bambini->cella(0, 7)->setFocus();
        QTest::keyClick(bambini->cella(0, 7), Qt::Key_Down);
        QTest::keyClick(bambini->cella(1, 7), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), bambini->cella(1, 8));

        QCOMPARE(finestra->mancati()->count(), 2);
        QCOMPARE(finestra->mancati()->item(0)->text(), QStringLiteral("7 X 9: dato 56 due volte"));
        QCOMPARE(finestra->mancati()->item(1)->text(), QStringLiteral("7 X 6: dato 56 una volta"));

        // The fake dialog answers with this folder when the export asks where to write, and the
        // messages it collects tell when the export has ended.
        finti.dialoghi.cartella = cartella.filePath(QStringLiteral("csv"));
        QTest::mouseClick(finestra->pulsanteEsporta(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finti.dialoghi.informazioni.size(), 1, 30000);
        QVERIFY(
            finti.dialoghi.informazioni.first().contains(QStringLiteral("gocce.csv (10 righe)")));
        QVERIFY(
            finti.dialoghi.informazioni.first().contains(QStringLiteral("tabelle.csv (1 righe)")));

        QFile grezzo(finti.dialoghi.cartella + QStringLiteral("/gocce.csv"));
        QVERIFY(grezzo.open(QIODevice::ReadOnly));
        const QByteArray byte = grezzo.readAll();
        QVERIFY(byte.startsWith("\xEF\xBB\xBF"));
        QVERIFY(byte.contains("\r\n"));
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(byte.count("\r\n"), byte.count('\n'));

        const QList<QStringList> gocce = righeCsv(grezzo.fileName());
        // Ten drops and the header. The message shown to the teacher counts the rows without the
        // header, hence its 10.
        QCOMPARE(gocce.size(), 11);
        QCOMPARE(gocce[0],
                 (QStringList{"bambino", "quando", "tabella", "fattore", "valore", "esatta",
                              "prima", "mezzo", "durata_ms", "sessione", "id_bambino", "fuso"}));
        QCOMPARE(gocce[1],
                 (QStringList{"Anna", "2025-12-17T11:00:01", "7", "8", "56", "1", "1", "mouse",
                              "1500", "aaaaaaaa-0000-4000-8000-0000000005a1", Anna, "+01:00"}));
        QCOMPARE(gocce[8][0], NomeZoe);
        QCOMPARE(gocce[8][5], QStringLiteral("0"));
        // Bruno is in the other class: his id must not turn up in any column of any row.
        for (const QStringList &riga : gocce)
            QVERIFY2(!riga.contains(Bruno), qPrintable(riga.join(u',')));

        const QList<QStringList> tabelle =
            righeCsv(finti.dialoghi.cartella + QStringLiteral("/tabelle.csv"));
        QCOMPARE(tabelle.size(), 2);
        // After the table come tries, errors, right ones and the mark: 11 right out of 12 is
        // 91.7%, written as 92. The hour is Rome's, with its offset in the last column.
        QCOMPARE(tabelle[1],
                 (QStringList{"Anna", "2025-12-17T11:01:00", "7", "12", "1", "11", "92", "60000",
                              "aaaaaaaa-0000-4000-8000-0000000005a1", Anna, "0", "+01:00"}));

        // Into the same folder again: asked first; "Annulla" writes nothing.
        finti.dialoghi.conferma_ = false;
        QTest::mouseClick(finestra->pulsanteEsporta(), Qt::LeftButton);
        QCOMPARE(finti.dialoghi.pulsantiSi, QStringList{QStringLiteral("Sostituisci")});
        QVERIFY(finestra->pulsanteEsporta()->isEnabled());
        // Gives an export started in spite of the refusal time to finish and report; the count of
        // messages must still be the one from the first export.
        QTest::qWait(200);
        QCOMPARE(finti.dialoghi.informazioni.size(), 1);
        // The fake is shared, so the answer goes back to yes for whoever uses it next.
        finti.dialoghi.conferma_ = true;
    }

    // The class's export as LibreOffice Calc opens it in Italian: a name that looks like a
    // formula stays text behind its quote mark, accents stay, numbers are numbers.
    void calcLeggeLaClasse() {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!soffice.isEmpty(), "soffice not found (Debian package libreoffice-calc-nogui)");
        const QString formula = QStringLiteral("=HYPERLINK(\"http://x\",\"y\")");
        bool ok = false;
        server.psql(QStringLiteral("SET ROLE numerillo_tecnico; UPDATE numerillo.bambini SET nome "
                                   "= '=HYPERLINK(\"http://x\",\"y\")' WHERE id = '%1'")
                        .arg(Anna),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        // Anna must get her name back even when a check below fails: gocceArrivateDopo looks for
        // her in the first row of the class, and the rows' order cannot be counted on with the
        // formula in place of her name.
        const auto ripristina = qScopeGuard([this] {
            server.psql(QStringLiteral("SET ROLE numerillo_tecnico; UPDATE numerillo.bambini SET "
                                       "nome = 'Anna' WHERE id = '%1'")
                            .arg(Anna));
        });
        OpzioniEsporta opzioni;
        // A semicolon, because in Italian the comma is the decimal mark and spreadsheets separate
        // fields with the semicolon.
        opzioni.separatore = QLatin1Char(';');
        const EsitoEsporta esito = esportaClasse(
            QStringLiteral("a"), ClasseA, cartella.filePath(QStringLiteral("calc")), opzioni);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        const QString fuori = cartella.filePath(QStringLiteral("calc-fods"));
        QVERIFY(test::convertiInCalc(soffice, esito.file, fuori,
                                     cartella.filePath(QStringLiteral("casa-soffice"))));
        // In the same order as esito.file, the drops first and then the tables, so that f picks
        // both the file and the columns to check it against.
        const FileCsv *formati[] = {&fileGocce(), &fileTabelle()};
        for (int f = 0; f < 2; ++f) {
            const QList<QList<test::Cella>> celle = test::celleFods(
                fuori + QLatin1Char('/') + QFileInfo(esito.file[f]).completeBaseName() +
                QStringLiteral(".fods"));
            // The export's counts leave out the header, which Calc shows as one more row; the loop
            // below starts from row 1 for the same reason.
            QCOMPARE(celle.size(), (f == 0 ? esito.gocce : esito.tabelle) + 1);
            QCOMPARE(celle[0].size(), formati[f]->colonne.size());
            QStringList nomi;
            for (qsizetype r = 1; r < celle.size(); ++r) {
                nomi << celle[r][0].testo;
                for (qsizetype c = 0; c < celle[r].size(); ++c) {
                    // Checked before blank cells are passed over, so a formula whose result is
                    // empty is caught too. Blank cells have no type to compare.
                    QVERIFY(!celle[r][c].formula);
                    if (celle[r][c].testo.isEmpty())
                        continue;
                    QCOMPARE(celle[r][c].tipo, test::tipoCalc(formati[f]->colonne[c]));
                    // Times as dates and times, the very ones the file says (the local
                    // time, as the export's own test checks).
                    if (formati[f]->colonne[c] == ColonnaCsv::Quando)
                        QCOMPARE(celle[r][c].valore, celle[r][c].testo);
                    // The offset +01:00 is read as a time of day, which the fods file stores as a
                    // duration of one hour.
                    if (formati[f]->colonne[c] == ColonnaCsv::Fuso)
                        QCOMPARE(celle[r][c].valore, QStringLiteral("PT01H00M00S"));
                }
            }
            // The quote mark in front is part of the text: it keeps Calc from taking the name as a
            // formula, and it must be there to be seen.
            QVERIFY2(nomi.contains(QLatin1Char('\'') + formula), qPrintable(nomi.join('|')));
            if (f == 0)
                QVERIFY2(nomi.contains(NomeZoe), qPrintable(nomi.join('|')));
        }
    }

    // The class's export never writes over an earlier one, not even half of one: each pair
    // takes the first number free for both names, unless the teacher chose to replace.
    void esportazioniAccanto() {
        const QDir dir(cartella.filePath(QStringLiteral("accanto")));
        QVERIFY(dir.mkpath(QStringLiteral(".")));
        // Only half of a pair is there. gocce.csv is still free, yet the next export must number
        // both files (2), so that two files with the same number belong to the same export.
        QFile prima(dir.filePath(QStringLiteral("tabelle.csv")));
        QVERIFY(prima.open(QIODevice::WriteOnly));
        prima.write("di prima");
        prima.close();
        const auto esporta = [&](bool sostituisci) {
            OpzioniEsporta opzioni;
            opzioni.sostituisci = sostituisci;
            const EsitoEsporta esito =
                esportaClasse(QStringLiteral("a"), ClasseA, dir.path(), opzioni);
            // A failed export gives a list with only its message, so the comparison fails and
            // prints the reason instead of a missing name.
            return esito.riuscito ? esito.file : QStringList{testoPer(esito.errore)};
        };
        QCOMPARE(esporta(false), (QStringList{dir.filePath(QStringLiteral("gocce (2).csv")),
                                              dir.filePath(QStringLiteral("tabelle (2).csv"))}));
        QCOMPARE(esporta(false), (QStringList{dir.filePath(QStringLiteral("gocce (3).csv")),
                                              dir.filePath(QStringLiteral("tabelle (3).csv"))}));
        QVERIFY(prima.open(QIODevice::ReadOnly));
        QCOMPARE(prima.readAll(), QByteArray("di prima"));
        prima.close();
        // Replacing goes back to the names without a number and leaves the pairs (2) and (3) where
        // they are.
        QCOMPARE(esporta(true), (QStringList{dir.filePath(QStringLiteral("gocce.csv")),
                                             dir.filePath(QStringLiteral("tabelle.csv"))}));
        QVERIFY(prima.open(QIODevice::ReadOnly));
        QVERIFY(prima.readAll().startsWith("\xEF\xBB\xBF")); // replaced by the new export
        // Nothing left beside them: only the three pairs.
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 6);
    }

    // Drops that arrive later move the sums; a row sent twice counts once.
    void gocceArrivateDopo() {
        // The rows go in under a PC's own login, so they pass through the same rights and sums as
        // real drops, not through the technician's.
        QVERIFY(server.creaLogin(QStringLiteral("pc_classe"), QStringLiteral("pc-segreta"),
                                 QStringLiteral("numerillo_pc")));
        bool ok = false;
        // A PC sends only for the children of its classes.
        server.psql(QStringLiteral("INSERT INTO numerillo.pc (ruolo, classe) VALUES "
                                   "('pc_classe', '%1')")
                        .arg(ClasseA),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        const QString uscita = server.psql(
            QStringLiteral(
                "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, "
                "fattore, valore, esatta, mezzo, durata_ms, prima) VALUES "
                "('aaaaaaaa-0000-4000-8000-00000000a001', 'aaaaaaaa-0000-4000-8000-0000000005a1', "
                "'%1', 1765965600001, 7, 8, 56, true, 'mouse', 1500, true), "
                "('aaaaaaaa-0000-4000-8000-00000000a011', 'aaaaaaaa-0000-4000-8000-0000000005a1', "
                "'%1', 1765965611000, 7, 7, 49, true, 'tastiera', 900, true), "
                "('aaaaaaaa-0000-4000-8000-00000000a012', 'aaaaaaaa-0000-4000-8000-0000000005a1', "
                "'%1', 1765965612000, 7, 6, 56, false, 'tastiera', 900, false) "
                "ON CONFLICT DO NOTHING")
                .arg(Anna),
            QStringLiteral("pc_classe"), &ok);
        QVERIFY2(ok, qPrintable(uscita));
        const LetturaClasse lettura(QStringLiteral("a"));
        const FigureClasse figure = lettura.figure(ClasseA, 10);
        QVERIFY2(lettura.errore().isEmpty(), qPrintable(lettura.errore()));
        // Of the three rows, a001 is already stored and is skipped, so 7 X 8 stays at {5, 3}. The
        // 49 is a right first try: Anna's 7 goes from {4, 3} to {5, 4} and 7 X 7 to {2, 2}. The
        // wrong 56 is not a first try, so it moves no cell.
        QCOMPARE(figure.righe[0].tabelle[6], (CellaGriglia{5, 4}));
        QCOMPARE(figure.griglia.a(7, 7), (CellaGriglia{2, 2}));
        QCOMPARE(figure.griglia.a(7, 8), (CellaGriglia{5, 3}));
        // The wrong 56 brings 7 X 6 from one to two, level with 7 X 9, and the lower factor comes
        // first.
        QCOMPARE(figure.mancati, (QList<Mancato>{{7, 6, 56, 2}, {7, 9, 56, 2}}));
    }

    // A school's database made at version 1, with drops in it, gets the sums of them when
    // the set-up is run again.
    void dallaVersione1() {
        bool ok = false;
        // A database of its own on the same server, created by postgres from the postgres
        // database. The drops that gocceArrivateDopo left behind are not in it, so the figures
        // below are the original ones.
        server.psql(QStringLiteral("CREATE DATABASE vecchia OWNER tecnico"),
                    QStringLiteral("postgres"), &ok, QStringLiteral("postgres"));
        QVERIFY(ok);
        // The set-up as it was at version 1: the same file without the later migrations.
        QFile attuale(ServerProva::cartellaSql() + QStringLiteral("/numerillo-server.sql"));
        QVERIFY(attuale.open(QIODevice::ReadOnly));
        QByteArray impostazione = attuale.readAll();
        // The cut runs from the test on the version to the first \endif after it, whose seven
        // characters, line feed included, go too. A missing marker gives -1 and stops the test
        // before anything is removed. Rewording that line of the set-up, or nesting another \if in
        // the block, means changing this search.
        const qsizetype da = impostazione.indexOf("SELECT :versione < 2");
        const qsizetype a = impostazione.indexOf("\\endif\n", da);
        QVERIFY(da > 0 && a > da);
        impostazione.remove(da, a + 7 - da);
        QVERIFY(cartella.isValid());
        const QString uno = cartella.filePath(QStringLiteral("numerillo-server-1.sql"));
        QFile file(uno);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(impostazione);
        file.close();
        // QFile::copy refuses to overwrite, so a copy left in the folder has to go first.
        QFile::remove(cartella.filePath(QStringLiteral("migrazione-1.sql")));
        QVERIFY(QFile::copy(ServerProva::cartellaSql() + QStringLiteral("/migrazione-1.sql"),
                            cartella.filePath(QStringLiteral("migrazione-1.sql"))));
        QString uscita;
        QVERIFY2(
            server.psqlFile(uno, &uscita, QStringLiteral("tecnico"), QStringLiteral("vecchia")),
            qPrintable(uscita));
        QVERIFY2(server.psqlFile(cartella.filePath(QStringLiteral("classi.sql")), &uscita,
                                 QStringLiteral("tecnico"), QStringLiteral("vecchia"),
                                 {QStringLiteral("zoe=") + NomeZoe}),
                 qPrintable(uscita));
        // Proves that the cut worked: were the database already at version 2, the second run would
        // have nothing to migrate and the checks below would show nothing.
        QCOMPARE(server.psql(QStringLiteral("SELECT max(versione) FROM numerillo.versione_schema"),
                             QStringLiteral("tecnico"), &ok, QStringLiteral("vecchia")),
                 QStringLiteral("1"));
        QVERIFY2(
            server.psqlFile(ServerProva::cartellaSql() + QStringLiteral("/numerillo-server.sql"),
                            &uscita, QStringLiteral("tecnico"), QStringLiteral("vecchia")),
            qPrintable(uscita));
        QVERIFY2(uscita.contains(QStringLiteral("versione 2")), qPrintable(uscita));
        // Anna's sums, rebuilt from drops stored before the sums existed, as table, tile, tries
        // and right ones. The 7 adds up to 1+3 tries and 1+2 right, the same {4, 3} that
        // figureContateAMano expects.
        QCOMPARE(
            server.psql(QStringLiteral("SELECT string_agg(tabella || 'x' || valore || ':' || "
                                       "prove || '/' || giuste, ' ' ORDER BY tabella, valore) "
                                       "FROM numerillo.prime_per_prodotto WHERE bambino = '%1'")
                            .arg(Anna),
                        QStringLiteral("tecnico"), &ok, QStringLiteral("vecchia")),
            QStringLiteral("2x4:1/1 7x49:1/1 7x56:3/2"));
        // Both classes together: three wrong tiles in 3A (two on 7 X 9, one on 7 X 6) and Bruno's
        // three.
        QCOMPARE(
            server.psql(QStringLiteral("SELECT sum(volte) FROM numerillo.sbagliate_per_prodotto"),
                        QStringLiteral("tecnico"), &ok, QStringLiteral("vecchia")),
            QStringLiteral("6"));
    }

    void passwordSbagliata() {
        const std::unique_ptr<Classe> finestra = apriClasse(
            server.conninfo(QStringLiteral("maestra_a"), QStringLiteral("password=sbagliata")),
            &finti.servizi);
        // Read before the event loop has run again: the window is there with its message while the
        // connection is still being tried, so a slow refusal does not hold it up.
        QCOMPARE(finestra->stato()->text(), QStringLiteral("Collegamento al server…"));
        QTRY_VERIFY_WITH_TIMEOUT(
            finestra->stato()->text().startsWith(QStringLiteral("Non riesco a collegarmi")), 30000);
        QVERIFY(!finestra->pronto());
        QVERIFY(!finestra->sceltaClasse()->isEnabled());
        QVERIFY(!finestra->pulsanteEsporta()->isEnabled());
        QVERIFY(!finestra->stato()->toolTip().isEmpty());
    }

    // Both files from one snapshot of the server: a PC that sends a drop and the table it
    // ended while the export is between its files adds them to neither. The technician
    // holds the tables' table locked until the export waits on it, then commits both rows.
    void unaSolaIstantanea() {
        const QString goccia = QStringLiteral("aaaaaaaa-0000-4000-8000-00000000a0ff");
        const QString tabella = QStringLiteral("aaaaaaaa-0000-4000-8000-00000000f0ff");
        // What a PC sends: a drop and the table it finished, in one commit.
        const QString invio =
            QStringLiteral(
                "SET ROLE numerillo_tecnico; BEGIN; "
                "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, fattore, "
                "valore, esatta, mezzo, durata_ms, prima) VALUES ('%1', "
                "'aaaaaaaa-0000-4000-8000-0000000005a1', '%3', 1765965650000, 3, 3, 9, true, "
                "'mouse', 800, true); "
                "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, tabella, "
                "tentativi, errori, esatti, decimi, durata_ms) VALUES ('%2', "
                "'aaaaaaaa-0000-4000-8000-0000000005a1', '%3', 1765965651000, 3, 11, 0, 11, 100, "
                "60000); "
                "COMMIT;")
                .arg(goccia, tabella, Anna);
        // Deletes by id, so it does no harm if the test stops before the rows were sent. The ids
        // it refers to are declared earlier and so outlive it.
        const auto togli = qScopeGuard([&] {
            server.psql(QStringLiteral("SET ROLE numerillo_tecnico; "
                                       "DELETE FROM numerillo.gocce WHERE id = '%1'; "
                                       "DELETE FROM numerillo.tabelle_finite WHERE id = '%2'")
                            .arg(goccia, tabella));
        });
        // The counts to compare with are taken now, not written as numbers: after
        // gocceArrivateDopo the class has 12 drops, but 10 when this test is run alone.
        const EsitoEsporta prima = esportaClasse(QStringLiteral("a"), ClasseA,
                                                 cartella.filePath(QStringLiteral("prima")), {});
        QVERIFY2(prima.riuscito, qPrintable(testoPer(prima.errore)));
        // The PC commits after the drops' file was read and before the tables' file is.
        bool inviato = false;
        QString uscita;
        OpzioniEsporta opzioni;
        // esportaClasse calls this between its two files. The rows are committed by another login
        // in a session of its own while the export is under way, so only a snapshot shared by both
        // reads can keep the finished table out of the second file.
        opzioni.traIFile = [&] {
            uscita = server.psql(invio, QStringLiteral("tecnico"), &inviato);
        };
        const EsitoEsporta esito = esportaClasse(
            QStringLiteral("a"), ClasseA, cartella.filePath(QStringLiteral("istantanea")), opzioni);
        // Also false if the hook was never called, in which case the equal counts below would
        // prove nothing.
        QVERIFY2(inviato, qPrintable(uscita));
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        // Sent, and in neither file; in both of the next export.
        QCOMPARE(esito.gocce, prima.gocce);
        QCOMPARE(esito.tabelle, prima.tabelle);
        // Shows that the teacher can see the new rows: without this export, equal counts could
        // also mean that the rows were hidden from her.
        const EsitoEsporta dopo = esportaClasse(QStringLiteral("a"), ClasseA,
                                                cartella.filePath(QStringLiteral("dopo")), {});
        QVERIFY2(dopo.riuscito, qPrintable(testoPer(dopo.errore)));
        QCOMPARE(dopo.gocce, prima.gocce + 1);
        QCOMPARE(dopo.tabelle, prima.tabelle + 1);
    }
};

// The window tests need widgets, so this main creates a QApplication, unlike the guiless one that
// is enough for tests of connections alone.
QTEST_MAIN(TestClasse)
#include "tst_classe.moc"
