// Where a PC finds its server: NUMERILLO_SERVER, the user's setting, the system's setting;
// a service name or a connection string, both opened for real by Qt's PostgreSQL driver.
#include "Connessione.h"
#include "EsitoProva.h"
#include "ServerProva.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace numerillo;
using numerillo::prova::ServerProva;

// Checks the path from a stored setting to an open connection: impostazioneServer picks the
// setting, conninfoServer turns it into a connection string, and apriServer opens it under a
// connection name. The first two are compared as plain text, row by row, while apreDavvero runs
// the whole chain against a live server and asks that server who connected. A separate table fixes
// which SQLSTATE codes count as a refusal of the rows. The tests share one server, one temporary
// folder and the process environment, so initTestCase must run first and each test has to clear
// the variables it sets.
class TestConnessione : public QObject {
    Q_OBJECT

    QTemporaryDir cartella;
    // Started once in initTestCase and shared by the tests; apreDavvero_data also reads its
    // connection string, which works because Qt Test calls data functions after initTestCase.
    ServerProva server;

    // An empty value removes the key instead of storing an empty string, so a row that wants
    // nothing in a scope also wipes what the previous row left there.
    void scriviImpostazione(QSettings::Scope ambito, const QString &valore) {
        QSettings impostazioni(QSettings::NativeFormat, ambito, QStringLiteral("numerillo"),
                               QStringLiteral("numerillo"));
        if (valore.isEmpty())
            impostazioni.remove(QLatin1String(ChiaveConnessione));
        else
            impostazioni.setValue(QLatin1String(ChiaveConnessione), valore);
    }

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        // Both scopes are redirected into the temporary folder before the first QSettings is
        // built, because setPath does not affect objects that already exist. Without this the
        // tests would read and overwrite the real settings of whoever runs them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           cartella.filePath(QStringLiteral("etc-xdg")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           cartella.filePath(QStringLiteral("config")));
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        // The login that apreDavvero connects with and expects back as current_user; it can be
        // created only once the server is up.
        QVERIFY(server.creaLogin(QStringLiteral("pc_conn"), QStringLiteral("c-segreta"),
                                 QStringLiteral("numerillo_pc")));
    }

    // Qt Test runs this after every data row, even a failed one, so a row's environment cannot
    // override the settings of the next.
    void cleanup() { qunsetenv("NUMERILLO_SERVER"); }

    void precedenza_data() {
        QTest::addColumn<QString>("ambiente");
        QTest::addColumn<QString>("utente");
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("system") << ""
                                << ""
                                << "scuola"
                                << "scuola";
        QTest::newRow("user over system") << ""
                                          << "casa"
                                          << "scuola"
                                          << "casa";
        QTest::newRow("environment over both") << "host=server.scuola dbname=numerillo"
                                               << "casa"
                                               << "scuola"
                                               << "host=server.scuola dbname=numerillo";
        QTest::newRow("environment alone") << "service=aula"
                                           << ""
                                           << ""
                                           << "service=aula";
        // Two blanks count as no environment value, so the search goes on past the empty user
        // setting to "scuola".
        QTest::newRow("blank environment ignored") << "  "
                                                   << ""
                                                   << "scuola"
                                                   << "scuola";
    }

    void precedenza() {
        QFETCH(QString, ambiente);
        QFETCH(QString, utente);
        QFETCH(QString, sistema);
        QFETCH(QString, atteso);
        // Both scopes are rewritten for every row, empty ones included, so the result depends on
        // this row alone.
        scriviImpostazione(QSettings::SystemScope, sistema);
        scriviImpostazione(QSettings::UserScope, utente);
        // For an empty column the variable stays unset rather than being set to an empty string.
        if (!ambiente.isEmpty())
            qputenv("NUMERILLO_SERVER", ambiente.toUtf8());
        QCOMPARE(impostazioneServer(), atteso);
    }

    void conninfo_data() {
        QTest::addColumn<QString>("impostazione");
        QTest::addColumn<QString>("atteso");
        // The defaults expected in front of every non-empty setting. The trailing space matters:
        // the setting is appended directly, and the comparison is of the exact text.
        const QString prima = QStringLiteral(
            "connect_timeout=10 tcp_user_timeout=30000 keepalives=1 keepalives_idle=10 "
            "keepalives_interval=5 keepalives_count=3 application_name=numerillo ");
        // No setting gives an empty string, without the defaults, so "no server configured" stays
        // recognisable.
        QTest::newRow("none") << ""
                              << "";
        // A bare word is taken as a service name and gets "service=" in front; the next row
        // already holds keywords, so it is kept as written apart from the blanks trimmed at its
        // ends.
        QTest::newRow("service name") << "aula" << prima + QStringLiteral("service=aula");
        QTest::newRow("connection string")
            << " host=s port=5433 " << prima + QStringLiteral("host=s port=5433");
        // libpq keeps the last value of a repeated keyword: here connect_timeout=10 comes first
        // and connect_timeout=3 after it, so 3 applies. Putting the defaults after the setting
        // would silently undo the user's choice.
        QTest::newRow("own timeout comes last, so it wins")
            << "service=aula connect_timeout=3"
            << prima + QStringLiteral("service=aula connect_timeout=3");
        QTest::newRow("own keepalives come last, so they win")
            << "service=aula keepalives_idle=60 keepalives=0"
            << prima + QStringLiteral("service=aula keepalives_idle=60 keepalives=0");
    }

    void conninfo() {
        QFETCH(QString, impostazione);
        QFETCH(QString, atteso);
        QCOMPARE(conninfoServer(impostazione), atteso);
    }

    void rifiuto_data() {
        QTest::addColumn<QString>("sqlstate");
        QTest::addColumn<bool>("delleRighe");
        // Refused because of the rows: sending them again changes nothing.
        QTest::newRow("foreign key") << "23503" << true;
        QTest::newRow("check") << "23514" << true;
        QTest::newRow("not null") << "23502" << true;
        QTest::newRow("unique") << "23505" << true;
        QTest::newRow("invalid text for a uuid") << "22P02" << true;
        QTest::newRow("out of range") << "22003" << true;
        QTest::newRow("privilege or row security") << "42501" << true;
        QTest::newRow("raised by a function") << "P0001" << true;
        // A server away or failing: the rows wait.
        QTest::newRow("no code: connection lost") << "" << false;
        QTest::newRow("admin shutdown") << "57P01" << false;
        QTest::newRow("crash shutdown") << "57P02" << false;
        QTest::newRow("connection failure") << "08006" << false;
        QTest::newRow("too many connections") << "53300" << false;
        QTest::newRow("disk full") << "53100" << false;
        QTest::newRow("serialization failure") << "40001" << false;
        QTest::newRow("deadlock") << "40P01" << false;
        QTest::newRow("missing table: schema not set up") << "42P01" << false;
        QTest::newRow("read only transaction") << "25006" << false;
        // Together with 42501 above, this shows that the two-character class is not enough to
        // decide: both codes start with 42, yet one is a refusal of the rows and the other is not.
        QTest::newRow("another class 42") << "42883" << false;
    }

    void rifiuto() {
        QFETCH(QString, sqlstate);
        QFETCH(bool, delleRighe);
        QCOMPARE(rifiutoDelleRighe(sqlstate), delleRighe);
    }

    void apreDavvero_data() {
        QTest::addColumn<QString>("impostazione");
        QTest::newRow("service of pg_service.conf") << QStringLiteral("aula_prova");
        QTest::newRow("connection string") << server.conninfo(QStringLiteral("pc_conn"));
        // Every space becomes a semicolon, so the row passes only if keywords separated that way
        // still reach the server as separate ones.
        QTest::newRow("semicolons between keywords")
            << server.conninfo(QStringLiteral("pc_conn")).replace(u' ', u';');
        // The default application_name=numerillo precedes this one, so the server should report
        // aula3.
        QTest::newRow("later keyword wins") << server.conninfo(QStringLiteral("pc_conn")) +
                                                   QStringLiteral(" application_name=aula3");
    }

    void apreDavvero() {
        QFETCH(QString, impostazione);
        // The service file holds the address and names the password file: nothing secret
        // is in the game's settings.
        const QString servizi = cartella.filePath(QStringLiteral("pg_service.conf"));
        QFile file(servizi);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[aula_prova]\nhost=127.0.0.1\nport=%1\ndbname=numerillo\n"
                                  "user=pc_conn\npassfile=%2\n")
                       .arg(server.porta())
                       .arg(server.passfile())
                       .toUtf8());
        // Closing flushes the text to disk before libpq reads the file during the connection
        // attempt.
        file.close();
        // libpq looks up service names in the file this variable points to; it is set for every
        // row, though only the first names a service.
        qputenv("PGSERVICEFILE", QFile::encodeName(servizi));
        qputenv("NUMERILLO_SERVER", impostazione.toUtf8());
        QString errore;
        QVERIFY2(
            prova::riuscito(
                apriServer(QStringLiteral("vera"), conninfoServer(impostazioneServer())), errore),
            qPrintable(errore));
        {
            // The inner block destroys the query and its database handle before removeDatabase,
            // which otherwise warns that the connection is still in use and leaves such queries
            // unusable.
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("vera")));
            QVERIFY(
                q.exec(QStringLiteral("SELECT current_user, current_setting('application_name')")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("pc_conn"));
            // Asked of the server itself, so it proves which of the repeated keywords won: aula3
            // for the row that adds it, the default numerillo for the others.
            QCOMPARE(q.value(1).toString(), impostazione.contains(QLatin1String("aula3"))
                                                ? QStringLiteral("aula3")
                                                : QStringLiteral("numerillo"));
        }
        QSqlDatabase::database(QStringLiteral("vera")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("vera"));
        qunsetenv("PGSERVICEFILE");
    }

    void serverSpentoRispondeSubito() {
        // A refused connection is an answer, not a wait: the sender backs off from it.
        QString errore;
        // Port 1 on the loopback address is expected to have no listener, so the system refuses at
        // once instead of letting the ten-second connect_timeout run out.
        const QString conninfo =
            conninfoServer(QStringLiteral("host=127.0.0.1 port=1 dbname=numerillo user=pc_conn"));
        QVERIFY(!prova::riuscito(apriServer(QStringLiteral("spento"), conninfo), errore));
        QVERIFY2(errore.contains(QStringLiteral("refused")), qPrintable(errore));
        // A failed opening must not leave its name registered with Qt, so a later attempt can
        // start afresh under the same name.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("spento")));
    }
};

// Nothing here needs a window, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestConnessione)
#include "tst_connessione.moc"
