// PCs that log in by a certificate of the school's CA (pg_hba.conf's "hostssl ... cert", as
// the README sets it up): no password of theirs exists, so a child who finds the login's
// settings on the PC and changes its password locks nobody out. Teachers keep passwords.
#include "Connessione.h"
#include "EsitoProva.h"
#include "ServerProva.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace numerillo;
using namespace numerillo::prova;

class TestCertificati : public QObject {
    Q_OBJECT

    ServerProva server{ServerProva::Opzioni{true, false, true}};
    QString certificato, chiave;               // pc_cert's own
    QString certificatoAltraCa, chiaveAltraCa; // pc_cert's name, the other CA
    QString certificatoAltro, chiaveAltro;     // another PC's, the right CA

    // The PC's service as the README writes it: the server checked against the school's
    // CA, the PC's own certificate and key.
    QString conninfo(const QString &login, const QString &crt, const QString &key) const {
        QString altro = QStringLiteral("host=localhost hostaddr=127.0.0.1 sslmode=verify-full "
                                       "sslrootcert=%1")
                            .arg(server.caGiusta());
        if (!crt.isEmpty())
            altro += QStringLiteral(" sslcert=%1 sslkey=%2").arg(crt, key);
        return conninfoServer(server.conninfo(login, altro));
    }

    // Opens the connection as the game does and sends a session as the PC's outbox does;
    // empty when it went, else why not.
    QString invia(const QString &login, const QString &crt, const QString &key) {
        const QString nome = QStringLiteral("certificato");
        QString errore;
        if (!prova::riuscito(apriServer(nome, conninfo(login, crt, key)), errore))
            return errore.isEmpty() ? QStringLiteral("refused") : errore;
        {
            QSqlQuery q(QSqlDatabase::database(nome));
            if (!q.exec(QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, "
                                       "predefinito) VALUES (gen_random_uuid(), 'Pia', "
                                       "(extract(epoch FROM now()) * 1000)::bigint, false)")))
                errore = q.lastError().text();
        }
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
        return errore;
    }

private slots:
    void initTestCase() {
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        // The PC's login has no password at all; the teacher's has one.
        bool ok = false;
        server.psql(QStringLiteral("CREATE ROLE pc_cert LOGIN CONNECTION LIMIT 3 "
                                   "IN ROLE numerillo_pc;"
                                   "CREATE ROLE pc_altro LOGIN CONNECTION LIMIT 3 "
                                   "IN ROLE numerillo_pc"),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        QVERIFY(server.creaLogin(QStringLiteral("maestra_cert"), QStringLiteral("segreta"),
                                 QStringLiteral("numerillo_insegnante"), 3));
        QVERIFY(server.certificatoPc(QStringLiteral("pc_cert"), true, &certificato, &chiave));
        QVERIFY(server.certificatoPc(QStringLiteral("pc_cert"), false, &certificatoAltraCa,
                                     &chiaveAltraCa));
        QVERIFY(server.certificatoPc(QStringLiteral("pc_altro"), true, &certificatoAltro,
                                     &chiaveAltro));
    }

    void accesso_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("quale"); // 0 none, 1 its own, 2 the other CA's, 3 another PC's
        QTest::addColumn<bool>("accettato");
        QTest::newRow("pc with its certificate") << "pc_cert" << 1 << true;
        QTest::newRow("pc without a certificate") << "pc_cert" << 0 << false;
        QTest::newRow("pc with a certificate of another CA") << "pc_cert" << 2 << false;
        QTest::newRow("pc with another PC's certificate") << "pc_cert" << 3 << false;
        QTest::newRow("teacher with her password") << "maestra_cert" << 0 << true;
    }

    void accesso() {
        QFETCH(QString, login);
        QFETCH(int, quale);
        QFETCH(bool, accettato);
        const QString crt[] = {{}, certificato, certificatoAltraCa, certificatoAltro};
        const QString key[] = {{}, chiave, chiaveAltraCa, chiaveAltro};
        const QString nome = QStringLiteral("accesso");
        QString errore;
        const bool aperto =
            prova::riuscito(apriServer(nome, conninfo(login, crt[quale], key[quale])), errore);
        if (aperto) {
            QSqlDatabase::database(nome, false).close();
            QSqlDatabase::removeDatabase(nome);
        }
        QVERIFY2(aperto == accettato, qPrintable(errore));
    }

    // The child at the PC, with the PC's certificate and key, gives its login a password
    // and defaults of its own: the PCs of that login still connect and send.
    void passwordCambiataDaUnPc() {
        QCOMPARE(invia(QStringLiteral("pc_cert"), certificato, chiave), QString());
        const QString nome = QStringLiteral("bambino");
        QString errore;
        QVERIFY2(
            prova::riuscito(
                apriServer(nome, conninfo(QStringLiteral("pc_cert"), certificato, chiave)), errore),
            qPrintable(errore));
        {
            QSqlQuery q(QSqlDatabase::database(nome));
            QVERIFY2(q.exec(QStringLiteral("ALTER ROLE pc_cert PASSWORD 'mia'")),
                     qPrintable(q.lastError().text()));
            QVERIFY2(q.exec(QStringLiteral("ALTER ROLE pc_cert SET "
                                           "default_transaction_read_only = on")),
                     qPrintable(q.lastError().text()));
        }
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
        QCOMPARE(invia(QStringLiteral("pc_cert"), certificato, chiave), QString());
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.bambini")),
                 QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(TestCertificati)
#include "tst_certificati.moc"
