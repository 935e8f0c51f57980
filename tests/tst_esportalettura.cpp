// `numerillo --esporta` reads the store without writing it: the real program on a store
// in its data folder. It leaves an old store at its version and journal, reads a
// read-only copy, and on a damaged or foreign file says so in one line, exits non-zero and
// writes no file.
#include "Archivio.h"
#include "ArchivioDanneggiato.h"
#include "ParoleArchivio.h"
#include "StoriaProva.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace numerillo;
using namespace numerillo::test;

namespace {

// Who runs the export when the test runs as root, which every permission lets through.
constexpr int Nessuno = 65534;

struct Esito {
    int uscita = -1;
    QStringList out, err;
};

// Every file in the folder with its bytes' hash: what "nothing changed" means.
QMap<QString, QByteArray> impronta(const QString &cartella) {
    QMap<QString, QByteArray> file;
    const QDir dir(cartella);
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(nome));
        file[nome] = f.open(QIODevice::ReadOnly)
                         ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                         : QByteArray("?");
    }
    return file;
}

} // namespace

class TestEsportaLettura : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString dati() const { return dir_->filePath(QStringLiteral("dati/numerillo")); }
    QString percorso() const { return dati() + QStringLiteral("/progressi.sqlite"); }
    QString fuori() const { return dir_->filePath(QStringLiteral("fuori")); }

    // The store the game would have made, with the hand-made history.
    void storia(const OpzioniArchivio &opzioni = {}) {
        const QString nome = QStringLiteral("storia");
        {
            const StatoArchivio s = apriArchivio(percorso(), nome, opzioni);
            QVERIFY2(s.pronto(), qPrintable(testoPer(s)));
            QVERIFY(scriviStoria(nome));
            QSqlDatabase::database(nome).close();
        }
        QSqlDatabase::removeDatabase(nome);
    }

    Esito esporta(bool comeAltro = false) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_->filePath(QStringLiteral("dati")));
        p.setProcessEnvironment(env);
        const QString programma =
            QCoreApplication::applicationDirPath() + QStringLiteral("/numerillo");
        if (comeAltro && ::geteuid() == 0) {
            p.setProgram(QStringLiteral("setpriv"));
            p.setArguments({QStringLiteral("--reuid=%1").arg(Nessuno),
                            QStringLiteral("--regid=%1").arg(Nessuno),
                            QStringLiteral("--clear-groups"), programma,
                            QStringLiteral("--esporta"), fuori()});
        } else {
            p.setProgram(programma);
            p.setArguments({QStringLiteral("--esporta"), fuori()});
        }
        p.start();
        Esito e;
        if (!p.waitForFinished(60000))
            return e;
        e.uscita = p.exitCode();
        e.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        e.err = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        return e;
    }

    void nessunFile() {
        QCOMPARE(QDir(fuori()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

private slots:
    void initTestCase() {
        schemaArchivio();
        QVERIFY(fusoDiRoma());
    }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void oldStoreLeftAsItIs() {
        // A store of version 1 with a rollback journal: exported, and left at version 1,
        // with its journal, byte for byte.
        OpzioniArchivio uno;
        uno.passi.resize(1);
        uno.giornale = QStringLiteral("delete");
        storia(uno);
        const auto prima = impronta(dati());
        const Esito e = esporta();
        QCOMPARE(e.uscita, 0);
        QCOMPARE(e.out.size(), 2);
        QCOMPARE(impronta(dati()), prima);
    }

    void readOnlyCopy() {
        // A copy in a folder no one may write, as on a USB stick or a shared folder.
        storia();
        // The user who reads it must reach it.
        for (const QString &sopra : {dir_->path(), dir_->filePath(QStringLiteral("dati"))})
            QVERIFY(QFile::setPermissions(sopra, QFile::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(percorso(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(dati(), QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QDir().mkpath(fuori()));
        QVERIFY(QFile::setPermissions(fuori(), QFile::Permissions(0x7777)));
        const auto prima = impronta(dati());
        const Esito e = esporta(true);
        QFile::setPermissions(dati(), QFile::Permissions(0x7700));
        QVERIFY2(e.uscita == 0, qPrintable(e.err.join('\n')));
        QCOMPARE(e.out.size(), 2);
        QVERIFY(QFileInfo(fuori() + QStringLiteral("/gocce.csv")).size() > 200);
        QCOMPARE(impronta(dati()), prima);
    }

    void exportsAtOnceKeepEveryPair() {
        // A teacher's script started twice, and a third time, at the same moment, three
        // times over: every export keeps its own pair, each under the names it printed.
        storia();
        const auto contenuto = [](const QString &percorso) {
            QFile f(percorso);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QStringList scritti;
        for (int giro = 0; giro < 3; ++giro) {
            std::vector<std::unique_ptr<QProcess>> insieme;
            for (int n = 0; n < 3; ++n) {
                auto p = std::make_unique<QProcess>();
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("XDG_DATA_HOME"), dir_->filePath(QStringLiteral("dati")));
                p->setProcessEnvironment(env);
                p->setProgram(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/numerillo"));
                p->setArguments({QStringLiteral("--esporta"), fuori()});
                insieme.push_back(std::move(p));
            }
            for (auto &p : insieme)
                p->start();
            for (auto &p : insieme) {
                QVERIFY(p->waitForFinished(60000));
                QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
                const QStringList out =
                    QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
                QCOMPARE(out.size(), 2);
                scritti << out;
            }
        }
        QCOMPARE(QSet<QString>(scritti.begin(), scritti.end()).size(), 18);
        const QStringList nelFolder =
            QDir(fuori()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(nelFolder.size(), 18);
        const QByteArray gocce = contenuto(fuori() + QStringLiteral("/gocce.csv"));
        const QByteArray tabelle = contenuto(fuori() + QStringLiteral("/tabelle.csv"));
        QVERIFY(gocce.count('\n') > 20);
        for (const QString &f : scritti) {
            QVERIFY2(nelFolder.contains(QFileInfo(f).fileName()), qPrintable(f));
            QCOMPARE(contenuto(f),
                     QFileInfo(f).fileName().startsWith(QLatin1String("gocce")) ? gocce : tabelle);
        }
        // Each pair keeps one number.
        for (int i = 0; i < scritti.size(); i += 2)
            QCOMPARE(QFileInfo(scritti[i]).fileName().mid(5),
                     QFileInfo(scritti[i + 1]).fileName().mid(7));
    }

    void refusedInOneLine_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("parola");
        QTest::newRow("damaged, past the opening's check") << "grande"
                                                           << "danneggiato";
        QTest::newRow("damaged header") << "testata"
                                        << "danneggiato";
        QTest::newRow("another program's") << "estraneo"
                                           << "non è un archivio";
    }
    void refusedInOneLine() {
        QFETCH(QString, caso);
        QFETCH(QString, parola);
        storia();
        if (caso == QLatin1String("grande")) {
            QVERIFY(danneggiaGrande(percorso()));
        } else {
            QFile f(percorso());
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (caso == QLatin1String("testata")) {
                f.write(QByteArray(100, 'x'));
            } else {
                // application_id at offset 68: another program's.
                QVERIFY(f.seek(68));
                f.write(QByteArray::fromHex("00000007"));
            }
        }
        const auto prima = impronta(dati());
        const Esito e = esporta();
        QVERIFY(e.uscita != 0);
        QCOMPARE(e.err.size(), 1);
        QVERIFY2(e.err[0].contains(parola) &&
                     e.err[0].contains(QDir::toNativeSeparators(percorso())),
                 qPrintable(e.err[0]));
        QVERIFY(e.out.isEmpty());
        nessunFile();
        // Not set aside, not replaced by a new store, not written: a reader of a WAL file
        // only gets SQLite's empty log and shared index beside it.
        QMap<QString, QByteArray> dopo = impronta(dati());
        if (dopo.contains(QStringLiteral("progressi.sqlite-wal"))) {
            QCOMPARE(QFileInfo(percorso() + QStringLiteral("-wal")).size(), 0);
            dopo.remove(QStringLiteral("progressi.sqlite-wal"));
            dopo.remove(QStringLiteral("progressi.sqlite-shm"));
        }
        QCOMPARE(dopo, prima);
    }
};

QTEST_MAIN(TestEsportaLettura)
#include "tst_esportalettura.moc"
