// The connection to the school's server with sslmode=verify-full: the CA that signed the
// server's certificate is accepted, another is refused and the rows wait for the right one.
#include "ArchivioProva.h"
#include "Connessione.h"
#include "EsitoProva.h"
#include "Invio.h"
#include "ServerProva.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace numerillo;
using namespace numerillo::prova;

// Starts one test server in initTestCase and lets both tests use it through the login pc_tls
// created there. conninfo builds the connection string, so a case differs only in its CA file and
// host name. verifica opens connections directly from a table of cases; righeAspettanoLaCaGiusta
// fills a local SQLite archive and lets Invio carry its rows. verifica writes no rows on the
// server, and the later test relies on that when it expects an empty table.
class TestTls : public QObject {
    Q_OBJECT

    ServerProva server{ServerProva::Opzioni{true, false}};
    QTemporaryDir cartella;

    // libpq connects to hostaddr and checks the certificate against host, so the name is never
    // looked up. A made-up name still reaches this server and fails only at the certificate check.
    QString conninfo(const QString &ca, const QString &host) const {
        return conninfoServer(server.conninfo(
            QStringLiteral("pc_tls"),
            QStringLiteral("host=%1 hostaddr=127.0.0.1 sslmode=verify-full sslrootcert=%2")
                .arg(host, ca)));
    }

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QVERIFY(server.creaLogin(QStringLiteral("pc_tls"), QStringLiteral("tls-segreta"),
                                 QStringLiteral("numerillo_pc")));
    }

    void verifica_data() {
        QTest::addColumn<bool>("giusta");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("accettato");
        QTest::newRow("right CA, name") << true << QStringLiteral("localhost") << true;
        QTest::newRow("right CA, address") << true << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("wrong CA") << false << QStringLiteral("localhost") << false;
        QTest::newRow("right CA, other name")
            << true << QStringLiteral("numerillo.invalid") << false;
    }

    void verifica() {
        QFETCH(bool, giusta);
        QFETCH(QString, host);
        QFETCH(bool, accettato);
        const QString nome = QStringLiteral("tls");
        QString errore;
        const bool aperto = prova::riuscito(
            apriServer(nome, conninfo(giusta ? server.caGiusta() : server.caSbagliata(), host)),
            errore);
        QVERIFY2(aperto == accettato, qPrintable(errore));
        if (aperto) {
            {
                // The game's logins read no statistics: the technician looks the session up.
                QSqlQuery q(QSqlDatabase::database(nome));
                QVERIFY(q.exec(QStringLiteral("SELECT pg_backend_pid()")));
                QVERIFY(q.next());
                // pg_stat_ssl has a row for each session, so the backend's pid picks out this one;
                // psql prints a true boolean as "t".
                QCOMPARE(server.psql(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = %1")
                                         .arg(q.value(0).toInt())),
                         QStringLiteral("t"));
            }
            // The block above has ended, so no query or database handle still uses the connection
            // when removeDatabase drops it.
            QSqlDatabase::database(nome).close();
            QSqlDatabase::removeDatabase(nome);
        } else {
            // The reason counts too: a stopped server or a bad password would also fail to open,
            // and must not pass as a refused certificate.
            QVERIFY2(errore.contains(QStringLiteral("certificate")) ||
                         errore.contains(QStringLiteral("server name")),
                     qPrintable(errore));
        }
    }

    void righeAspettanoLaCaGiusta() {
        const QString percorso = cartella.filePath(QStringLiteral("pc.sqlite"));
        QVERIFY(archivioV2(percorso, QStringLiteral("pc")));
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("pc"));
        const QString bambino = registraBambino(db, QStringLiteral("Tina"));
        const QString sessione = registraSessione(db, bambino);
        for (int i = 0; i < 30; ++i)
            registraGoccia(db, sessione, bambino, 4, i % 11, true);
        {
            OpzioniInvio opzioni;
            // A short first wait lets two postponements fit in the 30 seconds.
            opzioni.primaAttesa = std::chrono::milliseconds(100);
            Invio invio(percorso, conninfo(server.caSbagliata(), QStringLiteral("localhost")),
                        opzioni);
            QSignalSpy rimandato(&invio, &Invio::rimandato);
            // Two postponements show that the sender tried again after the first refusal.
            QTRY_VERIFY_WITH_TIMEOUT(rimandato.count() >= 2, 30000);
        }
        // One child, one session and 30 answers make 32 rows, all still queued.
        QCOMPARE(inCoda(db), 32);
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce")),
                 QStringLiteral("0"));
        Invio invio(percorso, conninfo(server.caGiusta(), QStringLiteral("localhost")));
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(db), 0, 30000);
        // Counting distinct ids shows that each of the 30 answers arrived, not merely that the
        // queue emptied.
        QCOMPARE(server.psql(QStringLiteral("SELECT count(DISTINCT id) FROM numerillo.gocce "
                                            "WHERE bambino = '%1'")
                                 .arg(bambino)),
                 QStringLiteral("30"));
    }
};

QTEST_GUILESS_MAIN(TestTls)
#include "tst_tls.moc"
