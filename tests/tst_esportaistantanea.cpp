// The PC's export reads both its files from one moment of the store: a game that records a
// drop and finishes a table while the export is between its two files adds them to neither.
// The game's commit is made at the very start of the second file's read, from SQLite's own
// statement hook on the export's connection, so the moment is hit every time.
#include "Archivio.h"
#include "EsportaCsv.h"
#include "ParoleArchivio.h"
#include "ParoleEsporta.h"
#include "RigheCsv.h"
#include "StoriaProva.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace numerillo;
using namespace numerillo::test;

namespace {

const QString Connessione = QStringLiteral("prova");
const QString Gioco = QStringLiteral("gioco");

struct Gancio {
    bool scritto = false;
    bool riuscito = false;
};

// At the start of the finished tables' read, the game (another connection) commits one
// drop and the table it ended.
int primaDiOgniLettura(unsigned, void *contesto, void *, void *testo) {
    auto *g = static_cast<Gancio *>(contesto);
    const QString sql = QString::fromUtf8(static_cast<const char *>(testo));
    if (g->scritto || !sql.contains(QLatin1String("FROM tabelle_finite")))
        return 0;
    g->scritto = true;
    QSqlDatabase db = QSqlDatabase::database(Gioco);
    QSqlQuery q(db);
    g->riuscito = db.transaction() &&
                  q.exec(QStringLiteral("INSERT INTO gocce VALUES ('nuova', 's4', '%1', "
                                        "1765900000000, 2, 10, 20, 1, 'mouse', 900, 1)")
                             .arg(IdLuca)) &&
                  q.exec(QStringLiteral("INSERT INTO tabelle_finite VALUES ('nuova', 's4', '%1', "
                                        "1765900001000, 2, 11, 0, 11, 100, 60000)")
                             .arg(IdLuca)) &&
                  db.commit();
    return 0;
}

} // namespace

class TestEsportaIstantanea : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        schemaArchivio();
        QVERIFY(dir_.isValid());
        const QString percorso = dir_.filePath(QStringLiteral("progressi.sqlite"));
        const StatoArchivio stato = apriArchivio(percorso, Connessione);
        QVERIFY2(stato.pronto(), qPrintable(testoPer(stato)));
        QVERIFY(scriviStoria(Connessione));
        QSqlDatabase gioco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Gioco);
        gioco.setDatabaseName(percorso);
        QVERIFY(gioco.open());
    }

    void unaSolaLettura() {
        const QVariant maniglia = QSqlDatabase::database(Connessione).driver()->handle();
        QVERIFY(maniglia.isValid() && qstrcmp(maniglia.typeName(), "sqlite3*") == 0);
        sqlite3 *db = *static_cast<sqlite3 *const *>(maniglia.constData());
        QVERIFY(db);
        Gancio gancio;
        QCOMPARE(sqlite3_trace_v2(db, SQLITE_TRACE_STMT, primaDiOgniLettura, &gancio), SQLITE_OK);
        const EsitoEsporta esito =
            esportaCsv(Connessione, dir_.filePath(QStringLiteral("csv")), std::nullopt);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
        QVERIFY(gancio.scritto);
        QVERIFY(gancio.riuscito);
        // The game's rows are kept, and are in neither file.
        QCOMPARE(esito.gocce, 24);
        QCOMPARE(esito.tabelle, 4);
        for (const QString &file : esito.file)
            QCOMPARE(righeCsv(file).size(), (file == esito.file[0] ? 24 : 4) + 1);
        QSqlQuery q(QSqlDatabase::database(Connessione));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM tabelle_finite")) && q.next());
        QCOMPARE(q.value(0).toInt(), 5);
    }
};

QTEST_GUILESS_MAIN(TestEsportaIstantanea)
#include "tst_esportaistantanea.moc"
