// A school PC's game killed at any moment while it sends, with the school's server
// stopped (as a crash) now and then under it: afterwards every drop the game had made,
// but at most the one being written at each kill, is in the PC's store, and once the PC
// sends again every row of the store is on the server exactly once.
#include "ArchivioProva.h"
#include "Connessione.h"
#include "Invio.h"
#include "ServerProva.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

// The drops' ids the player printed ("goccia N ID"), in order.
QStringList gocceStampate(const QByteArray &uscita) {
    QStringList id;
    for (const QByteArray &riga : uscita.split('\n')) {
        // "goccia 7 ID" gives three parts and counts. Other output does not, nor does the empty
        // piece after the last newline, which gives a single part.
        const QList<QByteArray> parti = riga.split(' ');
        if (parti.size() == 3 && parti[0] == "goccia")
            id << QString::fromLatin1(parti[2]);
    }
    return id;
}

QStringList colonna(QSqlDatabase &db, const QString &sql) {
    QStringList valori;
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next())
        valori << q.value(0).toString();
    // Sorted here and not in SQL: the server's ids are sorted by the same QStringList::sort(), so
    // the two lists can be compared whatever order each database gives.
    valori.sort();
    return valori;
}

} // namespace

class TestInterruzioniServer : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QVERIFY(server.creaLogin(QStringLiteral("pc_ucciso"), QStringLiteral("pc-segreta"),
                                 QStringLiteral("numerillo_pc")));
    }

    // Eight games in a row use one store, each killed after a random time. After each kill the
    // printed drops are looked for in the store; only at the end does a sender empty the queue,
    // and store and server are compared.
    void uccisoMentreInvia() {
        const QString percorso = cartella.filePath(QStringLiteral("dati/progressi.sqlite"));
        const QString conninfo = conninfoServer(server.conninfo(QStringLiteral("pc_ucciso")));
        const quint32 seme = QRandomGenerator::global()->generate();
        // Printed so that the same pauses can be drawn again after a failure; where a kill falls
        // in the game's work still varies from run to run.
        qInfo("seed %u", seme);
        QRandomGenerator caso(seme);
        QStringList stampate;
        int perse = 0;
        for (int volta = 0; volta < 8; ++volta) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
            p.setProcessEnvironment(env);
            // Only the errors pass through to the terminal. Standard output stays with the
            // QProcess, where the drops' lines are read after the kill.
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Every game gets the same store, so each one starts with the rows and the queue that
            // the kills before it left.
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/numerillo_giocatore"),
                    {percorso, QStringLiteral("100000"), QStringLiteral("--attendi"),
                     QStringLiteral("--passo"), QStringLiteral("10"), QStringLiteral("--server"),
                     conninfo});
            QVERIFY(p.waitForStarted());
            // From 300 to 1499 ms, as bounded() leaves out its upper end.
            QTest::qSleep(int(caso.bounded(300, 1500)));
            // Every third game, the server crashes under it first.
            const bool giu = volta % 3 == 1;
            // With volta from 0 to 7 this is true for 1, 4 and 7. The second pause lets the game
            // play on without a server before it is killed too.
            if (giu) {
                QVERIFY(server.ferma(true));
                QTest::qSleep(int(caso.bounded(100, 600)));
            }
            p.kill();
            // The process must be gone before its store is opened and its output taken as
            // complete.
            QVERIFY(p.waitForFinished(10000));
            if (giu)
                QVERIFY(server.riparti());
            const QStringList queste = gocceStampate(p.readAllStandardOutput());
            stampate << queste;
            // Killed before its first drop, the game leaves nothing to look for. The store may not
            // exist yet either, and opening it with SQLite would create it.
            if (queste.isEmpty())
                continue;
            {
                // The connection lives in a block of its own, since removeDatabase() wants no
                // QSqlDatabase or query still using that name.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                            QStringLiteral("verifica"));
                db.setDatabaseName(percorso);
                QVERIFY(db.open());
                const QStringList locali = colonna(db, QStringLiteral("SELECT id FROM gocce"));
                for (int n = 0; n < queste.size(); ++n) {
                    if (locali.contains(queste[n]))
                        continue;
                    // Only the last drop printed may be missing. Of 40, number 39 is let through
                    // and counted as lost, while a gap at 38 fails the test.
                    QVERIFY2(n == queste.size() - 1,
                             qPrintable(QStringLiteral("kill %1: drop %2 of %3 missing")
                                            .arg(volta)
                                            .arg(n)
                                            .arg(queste.size())));
                    ++perse;
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("verifica"));
        }
        // Without this, eight games killed too early would pass with nothing checked.
        QVERIFY(!stampate.isEmpty());

        // The PC plays again the next day: its sender takes up the queue.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pc"));
        db.setDatabaseName(percorso);
        QVERIFY(db.open());
        {
            OpzioniInvio svelte;
            // Short waits, 100 ms growing to 800 at most, so a failed attempt is soon repeated
            // within the minute allowed below.
            svelte.primaAttesa = std::chrono::milliseconds(100);
            svelte.massimaAttesa = std::chrono::milliseconds(800);
            Invio invio(percorso, conninfo, svelte);
            invio.sveglia();
            QTRY_COMPARE_WITH_TIMEOUT(inCoda(db), 0, 60000);
        }
        for (const char *tabella : {"bambini", "sessioni", "gocce", "tabelle_finite"}) {
            const QString t = QLatin1String(tabella);
            bool ok = false;
            const QString remoti = server.psql(QStringLiteral("SELECT string_agg(id::text, ',') "
                                                              "FROM numerillo.%1")
                                                   .arg(t),
                                               QStringLiteral("tecnico"), &ok);
            QVERIFY(ok);
            // string_agg over no rows is NULL, which psql prints as nothing. Skipping empty parts
            // makes that an empty list and not a list with one empty id.
            QStringList sulServer = remoti.split(u',', Qt::SkipEmptyParts);
            sulServer.sort();
            // Equal sorted lists rule out both faults at once: a missing row makes the server's
            // list shorter, and one stored twice makes it longer.
            QCOMPARE(sulServer, colonna(db, QStringLiteral("SELECT id FROM %1").arg(t)));
        }
        qInfo("8 kills, %lld drops printed, %d last drops lost, every row of the store on the "
              "server once",
              static_cast<long long>(stampate.size()), perse);
        db.close();
    }
};

QTEST_MAIN(TestInterruzioniServer)
#include "tst_interruzioniserver.moc"
