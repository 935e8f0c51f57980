// The user's data folder holds the children's names and progress: the folder is the
// user's alone and so is every file the program keeps in it, on a school PC's first start
// (the class lists are written before the store opens) and in a folder an older version
// made open to all.
#include "Archivio.h"
#include "ElenchiClassi.h"
#include "ElencoBambini.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace numerillo;

namespace {

int modo(const QString &percorso) {
    struct stat st {};
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0 ? int(st.st_mode) : -1;
}

bool scrivi(const QString &percorso, int permessi) {
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("{}");
    file.close();
    return ::chmod(QFile::encodeName(percorso).constData(), mode_t(permessi)) == 0;
}

const ElenchiPc Elenchi{
    {QStringLiteral("c1"), QStringLiteral("3A"), {{QStringLiteral("b1"), QStringLiteral("Anna")}}}};

} // namespace

class TestCartellaPrivata : public QObject {
    Q_OBJECT

    QTemporaryDir radice;
    int cartelle = 0;

    QString nuovaCartella() {
        return radice.filePath(QStringLiteral("dati%1/numerillo").arg(++cartelle));
    }

private slots:
    void initTestCase() {
        QVERIFY(radice.isValid());
        // What a desktop session usually has: new files readable by all.
        ::umask(022);
    }

    void primoAvvioDiUnPcDiScuola() {
        // The class lists come first, the store after: both find the folder private.
        const QString cartella = nuovaCartella();
        QVERIFY(salvaElenchi(cartella + QStringLiteral("/classi.json"), Elenchi));
        QCOMPARE(modo(cartella), 040700);
        QCOMPARE(modo(cartella + QStringLiteral("/classi.json")), 0100600);
        QCOMPARE(leggiElenchi(cartella + QStringLiteral("/classi.json")), Elenchi);
        QVERIFY(scriviElenco(cartella + QStringLiteral("/bambini.json"),
                             {{QStringLiteral("b1"), QStringLiteral("Anna"), false}}));
        QCOMPARE(modo(cartella + QStringLiteral("/bambini.json")), 0100600);
        const QString percorso = cartella + QStringLiteral("/progressi.sqlite");
        QVERIFY(apriArchivio(percorso, QStringLiteral("primo")).pronto());
        QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("primo")))
                    .exec(QStringLiteral("INSERT INTO bambini (id, nome, creato_ms) "
                                         "VALUES ('b2', 'Bruno', 1)")));
        for (const QString &nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(modo(cartella + u'/' + nome) == 0100600, qPrintable(nome));
        QVERIFY(QFile::exists(percorso + QStringLiteral("-wal")));
        QSqlDatabase::database(QStringLiteral("primo")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("primo"));
        QCOMPARE(modo(cartella), 040700);
    }

    void cartellaApertaStretta() {
        // A folder an older version left open to all, its files readable by all: opening
        // the store closes them, and gives nothing that was not there.
        const QString cartella = nuovaCartella();
        const QString percorso = cartella + QStringLiteral("/progressi.sqlite");
        QVERIFY(apriArchivio(percorso, QStringLiteral("vecchio")).pronto());
        QSqlDatabase::database(QStringLiteral("vecchio")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("vecchio"));
        QVERIFY(::chmod(QFile::encodeName(cartella).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(percorso).constData(), 0644) == 0);
        const QList<std::pair<QString, int>> file{
            {QStringLiteral("classi.json"), 0644},
            {QStringLiteral("bambini.json"), 0664},
            {QStringLiteral("progressi.sqlite.danneggiato-20250101-120000"), 0644},
            {QStringLiteral("sola-lettura.json"), 0444},
        };
        for (const auto &[nome, permessi] : file)
            QVERIFY(scrivi(cartella + u'/' + nome, permessi));
        QVERIFY(QFile::link(cartella + QStringLiteral("/classi.json"),
                            cartella + QStringLiteral("/collegamento")));

        QVERIFY(apriArchivio(percorso, QStringLiteral("stretto")).pronto());
        QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("stretto")))
                    .exec(QStringLiteral("INSERT INTO bambini (id, nome, creato_ms) "
                                         "VALUES ('b3', 'Carla', 1)")));
        QCOMPARE(modo(cartella), 040700);
        QCOMPARE(modo(percorso), 0100600);
        QCOMPARE(modo(percorso + QStringLiteral("-wal")), 0100600);
        QCOMPARE(modo(percorso + QStringLiteral("-shm")), 0100600);
        QCOMPARE(modo(cartella + QStringLiteral("/classi.json")), 0100600);
        QCOMPARE(modo(cartella + QStringLiteral("/bambini.json")), 0100600);
        QCOMPARE(modo(cartella + QStringLiteral("/progressi.sqlite.danneggiato-20250101-120000")),
                 0100600);
        QCOMPARE(modo(cartella + QStringLiteral("/sola-lettura.json")), 0100400);
        QCOMPARE(modo(cartella + QStringLiteral("/collegamento")) & 0170000, 0120000);
        QSqlDatabase::database(QStringLiteral("stretto")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("stretto"));
    }

    void fileRiscrittiPrivati() {
        // A list written again keeps no permission of the file it replaces.
        const QString cartella = nuovaCartella();
        QVERIFY(QDir().mkpath(cartella));
        QVERIFY(scrivi(cartella + QStringLiteral("/classi.json"), 0644));
        QVERIFY(scrivi(cartella + QStringLiteral("/bambini.json"), 0666));
        QVERIFY(salvaElenchi(cartella + QStringLiteral("/classi.json"), Elenchi));
        QVERIFY(scriviElenco(cartella + QStringLiteral("/bambini.json"), {}));
        QCOMPARE(modo(cartella + QStringLiteral("/classi.json")), 0100600);
        QCOMPARE(modo(cartella + QStringLiteral("/bambini.json")), 0100600);
    }
};

QTEST_GUILESS_MAIN(TestCartellaPrivata)
#include "tst_cartellaprivata.moc"
