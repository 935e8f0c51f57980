// The CSV exports opened by a real spreadsheet: LibreOffice Calc, headless, in an Italian
// locale, converts them to flat OpenDocument and every cell is compared with the file as
// an RFC 4180 reader splits it. Names that look like formulas must stay text, the
// program's numbers must be numbers, its times dates and times (the local time the file
// says) and their offsets amounts of time, accents and emoji must survive. The same folder
// exported twice from the command line keeps both exports.
#include "Archivio.h"
#include "EsportaCsv.h"
#include "FoglioCalc.h"
#include "ParoleArchivio.h"
#include "ParoleEsporta.h"
#include "RigheCsv.h"
#include "StoriaProva.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

const QString Connessione = QStringLiteral("prova");

// Children whose names a spreadsheet would run or mangle, each given some of Anna's rows.
const QList<QPair<QString, QString>> Nomi{
    {"cccccccc-0000-4000-8000-000000000001", "=1+1"},
    {"cccccccc-0000-4000-8000-000000000002", "@SUM(A1)"},
    {"cccccccc-0000-4000-8000-000000000003", "+39 333"},
    {"cccccccc-0000-4000-8000-000000000004", "-Anna"},
    {"cccccccc-0000-4000-8000-000000000005", "=HYPERLINK(\"http://x\",\"y\")"},
    {"cccccccc-0000-4000-8000-000000000006", "\t=2*3"},
    {"cccccccc-0000-4000-8000-000000000007", "Marco & Giulia; Zoë Niccolò 😀"},
};

bool sembraFormula(const QString &nome) {
    return !nome.isEmpty() && QStringLiteral("=+-@\t\r").contains(nome.front());
}

} // namespace

class TestEsportaCalc : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString soffice_;

    bool converti(const QStringList &files, const QString &fuori) {
        return convertiInCalc(soffice_, files, fuori,
                              dir_.filePath(QStringLiteral("casa-soffice")));
    }

    // Each cell as Calc reads it against the file as a CSV reader splits it: the same text
    // (names with a harmless leading quote mark), strings in text columns, numbers in
    // number columns, no formula anywhere.
    void confronta(const QString &csv, const QString &fods, const FileCsv &formato) {
        const QList<QStringList> attese = righeCsv(csv, QLatin1Char(';'));
        const QList<QList<Cella>> lette = celleFods(fods);
        QVERIFY2(!attese.isEmpty(), qPrintable(csv));
        QCOMPARE(lette.size(), attese.size());
        const qsizetype colonnaId = attese[0].indexOf(QStringLiteral("id_bambino"));
        QVERIFY(colonnaId > 0);
        QSet<QString> nomiVisti;
        for (qsizetype r = 0; r < attese.size(); ++r) {
            const QString dove = QStringLiteral("%1 riga %2").arg(QFileInfo(csv).fileName()).arg(r);
            QCOMPARE(attese[r].size(), formato.colonne.size());
            QVERIFY2(lette[r].size() <= attese[r].size(), qPrintable(dove));
            for (qsizetype c = 0; c < attese[r].size(); ++c) {
                const Cella cella = c < lette[r].size() ? lette[r][c] : Cella{};
                const QString qui = dove + QStringLiteral(" colonna %1").arg(c);
                QVERIFY2(!cella.formula, qPrintable(qui + QStringLiteral(": una formula")));
                const ColonnaCsv colonna = formato.colonne[c];
                if (r == 0 || colonna != ColonnaCsv::Fuso)
                    QCOMPARE(cella.testo, attese[r][c]);
                if (r == 0 || attese[r][c].isEmpty())
                    continue;
                switch (colonna) {
                case ColonnaCsv::Numero:
                    QVERIFY2(cella.tipo == QLatin1String("float"),
                             qPrintable(qui + QStringLiteral(": ") + cella.tipo));
                    break;
                case ColonnaCsv::Testo:
                    QVERIFY2(cella.tipo == QLatin1String("string"),
                             qPrintable(qui + QStringLiteral(": ") + cella.tipo));
                    break;
                case ColonnaCsv::Quando:
                    // A date and time, the very one the file says: a sheet sorts, filters and
                    // counts by it.
                    QVERIFY2(cella.tipo == QLatin1String("date"),
                             qPrintable(qui + QStringLiteral(": ") + cella.tipo));
                    QCOMPARE(cella.valore, attese[r][c]);
                    break;
                case ColonnaCsv::Fuso: {
                    // An amount of time Calc can take from the time before it to get UTC:
                    // "+01:00" is one hour.
                    QVERIFY2(cella.tipo == QLatin1String("time"),
                             qPrintable(qui + QStringLiteral(": ") + cella.tipo + cella.testo));
                    const QString ore = attese[r][c].mid(1, 2), minuti = attese[r][c].mid(4, 2);
                    QCOMPARE(cella.valore,
                             (attese[r][c].startsWith(u'-') ? QStringLiteral("-") : QString()) +
                                 QStringLiteral("PT%1H%2M00S").arg(ore, minuti));
                    break;
                }
                }
            }
            if (r == 0)
                continue;
            // The name Calc shows is the child's, as typed; one that looks like a formula
            // behind a quote mark.
            const QString id = attese[r][colonnaId];
            for (const auto &[idNome, nome] : Nomi)
                if (idNome == id) {
                    QCOMPARE(lette[r][0].testo,
                             sembraFormula(nome) ? QLatin1Char('\'') + nome : nome);
                    nomiVisti.insert(nome);
                }
            if (id == IdLuca)
                QCOMPARE(lette[r][0].testo, NomeLuca);
        }
        if (formato.nome == fileGocce().nome)
            QCOMPARE(nomiVisti.size(), Nomi.size());
    }

private slots:
    void initTestCase() {
        schemaArchivio();
        QVERIFY(fusoDiRoma());
        QVERIFY(dir_.isValid());
        // The spreadsheet is part of what is tested: missing, the test fails.
        soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!soffice_.isEmpty(), "soffice not found (Debian package libreoffice-calc-nogui)");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty(),
                 "python3 is needed to split the files as a CSV reader does");
        const StatoArchivio stato =
            apriArchivio(dir_.filePath(QStringLiteral("progressi.sqlite")), Connessione);
        QVERIFY2(stato.pronto(), qPrintable(testoPer(stato)));
        QVERIFY(scriviStoria(Connessione));
        QSqlQuery q(QSqlDatabase::database(Connessione));
        for (const auto &[id, nome] : Nomi) {
            q.prepare(QStringLiteral("INSERT INTO bambini VALUES (?, ?, 0, 0)"));
            q.addBindValue(id);
            q.addBindValue(nome);
            QVERIFY(esegui(q));
            for (const char *tabella : {"gocce", "tabelle_finite"}) {
                q.prepare(QStringLiteral("UPDATE %1 SET bambino = ? WHERE id = (SELECT id FROM %1 "
                                         "WHERE bambino = ? ORDER BY quando_ms LIMIT 1)")
                              .arg(QLatin1String(tabella)));
                q.addBindValue(id);
                q.addBindValue(IdAnna);
                QVERIFY(esegui(q));
            }
        }
        QVERIFY(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }

    // The view's export and the command line's, each twice into one folder, all read by
    // Calc in one run.
    void calcLeggeOgniCella() {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        const QString vista = dir_.filePath(QStringLiteral("vista"));
        const EsitoEsporta esito = esportaCsv(Connessione, vista, std::nullopt);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        QVERIFY(esito.gocce > 0 && esito.tabelle > 0);
        QLocale::setDefault(QLocale::c());

        // The program itself, as a teacher's script runs it under an Italian session.
        const QString dati = dir_.filePath(QStringLiteral("dati"));
        QVERIFY(QDir().mkpath(dati + QStringLiteral("/numerillo")));
        QVERIFY(QFile::copy(dir_.filePath(QStringLiteral("progressi.sqlite")),
                            dati + QStringLiteral("/numerillo/progressi.sqlite")));
        const QString riga = dir_.filePath(QStringLiteral("riga"));
        QStringList scritti;
        for (int volta = 0; volta < 2; ++volta) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), dati);
            env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(NUMERILLO_PROGRAMMA), {QStringLiteral("--esporta"), riga});
            QVERIFY(p.waitForFinished(60000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
            scritti += QString::fromUtf8(p.readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        // The second run left the first one's files as they were and named its own apart.
        QCOMPARE(scritti, (QStringList{riga + QStringLiteral("/gocce.csv"),
                                       riga + QStringLiteral("/tabelle.csv"),
                                       riga + QStringLiteral("/gocce (2).csv"),
                                       riga + QStringLiteral("/tabelle (2).csv")}));

        // One soffice run for every file: each copied under a name of its own.
        const QString dentro = dir_.filePath(QStringLiteral("a-calc"));
        const QString fuori = dir_.filePath(QStringLiteral("da-calc"));
        QDir().mkpath(dentro);
        QStringList files;
        QList<QPair<QString, const FileCsv *>> coppie;
        const auto aggiungi = [&](const QString &csv, const QString &nome, const FileCsv &f) {
            const QString copia = dentro + QLatin1Char('/') + nome + QStringLiteral(".csv");
            QVERIFY(QFile::copy(csv, copia));
            files << copia;
            coppie.append({nome, &f});
        };
        aggiungi(esito.file[0], QStringLiteral("vista-gocce"), fileGocce());
        aggiungi(esito.file[1], QStringLiteral("vista-tabelle"), fileTabelle());
        aggiungi(scritti[0], QStringLiteral("riga-gocce"), fileGocce());
        aggiungi(scritti[1], QStringLiteral("riga-tabelle"), fileTabelle());
        aggiungi(scritti[2], QStringLiteral("riga-gocce-2"), fileGocce());
        // And a control: Calc reads a decimal comma as a number only when it is in Italian.
        QFile controllo(dentro + QStringLiteral("/controllo.csv"));
        QVERIFY(controllo.open(QIODevice::WriteOnly));
        controllo.write("1,5;1.5\r\n");
        controllo.close();
        files << controllo.fileName();
        QVERIFY(converti(files, fuori));
        const QList<QList<Cella>> italiano = celleFods(fuori + QStringLiteral("/controllo.fods"));
        QCOMPARE(italiano.size(), 1);
        QCOMPARE(italiano[0].size(), 2);
        QCOMPARE(italiano[0][0].tipo, QStringLiteral("float"));
        QCOMPARE(italiano[0][1].tipo, QStringLiteral("string"));
        for (const auto &[nome, formato] : coppie) {
            confronta(dentro + QLatin1Char('/') + nome + QStringLiteral(".csv"),
                      fuori + QLatin1Char('/') + nome + QStringLiteral(".fods"), *formato);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_GUILESS_MAIN(TestEsportaCalc)
#include "tst_esportacalc.moc"
