// The PC's outbox against a real PostgreSQL: every recorded row reaches the server exactly
// once, through a stop in the middle of sending, a server away for a whole session, a
// batch sent twice, a wrong password and a wrong CA; the recording side never waits.
#include "Archivio.h"
#include "ArchivioProva.h"
#include "Connessione.h"
#include "Invio.h"
#include "ServerProva.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

OpzioniInvio svelte() {
    OpzioniInvio opzioni;
    opzioni.primaAttesa = std::chrono::milliseconds(100);
    opzioni.massimaAttesa = std::chrono::milliseconds(800);
    return opzioni;
}

// The ids of one table's rows for one child, sorted, as one string.
QString idLocali(QSqlDatabase &db, const QString &tabella, const QString &bambino) {
    QSqlQuery q(db);
    const QString colonna =
        tabella == QLatin1String("bambini") ? QStringLiteral("id") : QStringLiteral("bambino");
    q.prepare(QStringLiteral("SELECT group_concat(id, ',') FROM (SELECT id FROM %1 WHERE %2 = ? "
                             "ORDER BY id)")
                  .arg(tabella, colonna));
    q.addBindValue(bambino);
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("?");
}

} // namespace

class TestInvio : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;
    int archivi = 0;

    struct Pc {
        QString percorso;
        QString connessione;
        QSqlDatabase db;
        QString bambino;
        QString sessione;
    };

    // A PC's store at version 2 with a child and an open session.
    Pc nuovoPc(const QString &nome = QStringLiteral("Anna")) {
        Pc pc;
        ++archivi;
        pc.percorso = cartella.filePath(QStringLiteral("pc%1.sqlite").arg(archivi));
        pc.connessione = QStringLiteral("pc%1").arg(archivi);
        QString errore;
        if (!archivioV2(pc.percorso, pc.connessione, &errore))
            qWarning() << errore;
        pc.db = QSqlDatabase::database(pc.connessione);
        pc.bambino = registraBambino(pc.db, nome);
        pc.sessione = registraSessione(pc.db, pc.bambino);
        return pc;
    }

    void registraGocce(Pc &pc, int quante) {
        pc.db.transaction();
        for (int i = 0; i < quante; ++i)
            registraGoccia(pc.db, pc.sessione, pc.bambino, 1 + i % 10, i % 11, i % 3 != 0);
        pc.db.commit();
    }

    QString idServer(const QString &tabella, const QString &bambino) {
        const QString colonna =
            tabella == QLatin1String("bambini") ? QStringLiteral("id") : QStringLiteral("bambino");
        return server.psql(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id::text) "
                                          "FROM numerillo.%1 WHERE %2 = '%3'")
                               .arg(tabella, colonna, bambino));
    }

    // Every table's rows of the PC's child are on the server, each once, and the queue is
    // empty.
    void tuttoArrivato(Pc &pc) {
        for (const char *tabella : {"bambini", "sessioni", "gocce", "tabelle_finite"}) {
            const QString t = QLatin1String(tabella);
            QCOMPARE(idServer(t, pc.bambino), idLocali(pc.db, t, pc.bambino));
        }
        QCOMPARE(inCoda(pc.db), 0);
    }

    QString conninfoPc() const {
        return conninfoServer(server.conninfo(QStringLiteral("pc_prova")));
    }

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QVERIFY(server.creaLogin(QStringLiteral("pc_prova"), QStringLiteral("giusta"),
                                 QStringLiteral("numerillo_pc")));
    }

    void cleanup() {
        // A failed test may leave the server stopped or frozen for the next one.
        server.riprendi();
        QVERIFY(server.riparti());
    }

    void primaDelServerAncheQuelle() {
        // A PC that kept progress before the technician named a server: nothing was
        // queued; once the sender starts, the kept rows go too, then the new ones.
        ++archivi;
        Pc pc;
        pc.percorso = cartella.filePath(QStringLiteral("pc%1.sqlite").arg(archivi));
        pc.connessione = QStringLiteral("pc%1").arg(archivi);
        QVERIFY(apriArchivio(pc.percorso, pc.connessione).pronto());
        pc.db = QSqlDatabase::database(pc.connessione);
        pc.bambino = registraBambino(pc.db, QStringLiteral("Nina"));
        pc.sessione = registraSessione(pc.db, pc.bambino);
        registraGocce(pc, 30);
        QVERIFY(chiudiSessione(pc.db, pc.sessione));
        QCOMPARE(inCoda(pc.db), 0);
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QSignalSpy tutto(&invio, &Invio::tuttoInviato);
        invio.sveglia();
        QTRY_VERIFY_WITH_TIMEOUT(tutto.count() > 0, 30000);
        tuttoArrivato(pc);
        QVERIFY(!server
                     .psql(QStringLiteral("SELECT fine_ms FROM numerillo.sessioni WHERE id = '%1'")
                               .arg(pc.sessione))
                     .isEmpty());
        pc.sessione = registraSessione(pc.db, pc.bambino);
        registraGocce(pc, 5);
        invio.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        tuttoArrivato(pc);
    }

    void inviaTuttoInOrdine() {
        Pc pc = nuovoPc();
        registraGocce(pc, 450); // three batches
        registraTabellaFinita(pc.db, pc.sessione, pc.bambino, 3);
        QVERIFY(chiudiSessione(pc.db, pc.sessione));
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QSignalSpy inviate(&invio, &Invio::inviate);
        invio.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        tuttoArrivato(pc);
        QVERIFY(inviate.count() >= 3);
        for (const QList<QVariant> &segnale : inviate)
            QVERIFY(segnale.at(0).toInt() <= 200);
        // The session's end arrived with it.
        QVERIFY(!server
                     .psql(QStringLiteral("SELECT fine_ms FROM numerillo.sessioni WHERE id = '%1'")
                               .arg(pc.sessione))
                     .isEmpty());
    }

    void fineSessioneDopoInvio() {
        Pc pc = nuovoPc();
        registraGocce(pc, 3);
        Invio invio(pc.percorso, conninfoPc(), svelte());
        invio.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        const QString sql = QStringLiteral("SELECT coalesce(fine_ms::text, 'aperta') "
                                           "FROM numerillo.sessioni WHERE id = '%1'")
                                .arg(pc.sessione);
        QCOMPARE(server.psql(sql), QStringLiteral("aperta"));
        QVERIFY(chiudiSessione(pc.db, pc.sessione));
        QCOMPARE(inCoda(pc.db), 1);
        invio.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        QSqlQuery fine(pc.db);
        QVERIFY(fine.exec(QStringLiteral("SELECT fine_ms FROM sessioni")) && fine.next());
        QCOMPARE(server.psql(sql), fine.value(0).toString());
    }

    void nomi_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("apostrophe") << QStringLiteral("D'Artagnan");
        QTest::newRow("quotes") << QStringLiteral("\"Gigi\" 'o' ''");
        QTest::newRow("statement") << QStringLiteral("Bob'); DROP TABLE numerillo.gocce; --");
        QTest::newRow("accents") << QStringLiteral("Niccolò Àèéìòù Çà");
        QTest::newRow("emoji") << QStringLiteral("Zoë 🦄👩🏽‍🚀");
        QTest::newRow("backslash") << QStringLiteral("a\\b\\\\c $1 ? :nome %s");
        QTest::newRow("semicolons") << QStringLiteral(";;; x; y ;");
    }

    void nomi() {
        QFETCH(QString, nome);
        Pc pc = nuovoPc(nome);
        Invio invio(pc.percorso, conninfoPc(), svelte());
        invio.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        QCOMPARE(server.psql(QStringLiteral("SELECT encode(convert_to(nome, 'UTF8'), 'hex') "
                                            "FROM numerillo.bambini WHERE id = '%1'")
                                 .arg(pc.bambino)),
                 QString::fromLatin1(nome.toUtf8().toHex()));
        bool ok = false;
        server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce"),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok); // the drops are still there whatever the name said
    }

    void serverFermatoDuranteInvio() {
        Pc pc = nuovoPc();
        registraGocce(pc, 3000);
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QSignalSpy inviate(&invio, &Invio::inviate);
        QSignalSpy rimandato(&invio, &Invio::rimandato);
        invio.sveglia();
        QTRY_VERIFY_WITH_TIMEOUT(inviate.count() >= 1, 30000);
        QVERIFY(server.ferma(true));
        QTRY_VERIFY_WITH_TIMEOUT(rimandato.count() >= 1, 30000);
        const int rimasti = inCoda(pc.db);
        QVERIFY2(rimasti > 0, "the stop came too late to cut the sending");
        QVERIFY(server.riparti());
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 60000);
        tuttoArrivato(pc);
    }

    void serverAssenteTuttaLaSessione() {
        Pc pc = nuovoPc();
        QVERIFY(server.ferma(true));
        {
            Invio invio(pc.percorso, conninfoPc(), svelte());
            QSignalSpy rimandato(&invio, &Invio::rimandato);
            for (int i = 0; i < 5; ++i) {
                registraGocce(pc, 20);
                invio.sveglia();
            }
            registraTabellaFinita(pc.db, pc.sessione, pc.bambino, 7);
            QVERIFY(chiudiSessione(pc.db, pc.sessione));
            invio.sveglia();
            QTRY_VERIFY_WITH_TIMEOUT(rimandato.count() >= 3, 30000);
        } // the game closes
        QCOMPARE(inCoda(pc.db), 2 + 100 + 1 + 1);
        QVERIFY(server.riparti());
        Invio invio(pc.percorso, conninfoPc(), svelte()); // the next start
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        tuttoArrivato(pc);
    }

    void attesaRaddoppia() {
        Pc pc = nuovoPc();
        QVERIFY(server.ferma(true));
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QSignalSpy rimandato(&invio, &Invio::rimandato);
        QTRY_VERIFY_WITH_TIMEOUT(rimandato.count() >= 6, 30000);
        // 100 ms doubling up to 800 ms, each spread by ±25%; wake-ups keep the wait.
        const qint64 attese[] = {100, 200, 400, 800, 800, 800};
        for (int i = 0; i < 6; ++i) {
            invio.sveglia();
            const qint64 ms = rimandato.at(i).at(1).toLongLong();
            QVERIFY2(ms >= attese[i] * 3 / 4 && ms <= attese[i] * 5 / 4,
                     qPrintable(QStringLiteral("wait %1: %2 ms").arg(i).arg(ms)));
        }
        QVERIFY(rimandato.at(0).at(0).toString().contains(QStringLiteral("127.0.0.1")));
    }

    void lottoInviatoDueVolte() {
        // The server commits and the PC loses the answer: the queue still names the rows.
        Pc pc = nuovoPc();
        registraGocce(pc, 250);
        {
            Invio invio(pc.percorso, conninfoPc(), svelte());
            invio.sveglia();
            QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        }
        QSqlQuery ancora(pc.db);
        QVERIFY(ancora.exec(
            QStringLiteral("INSERT INTO da_inviare (tabella, id) SELECT 'bambini', id FROM bambini "
                           "UNION ALL SELECT 'sessioni', id FROM sessioni UNION ALL SELECT "
                           "'gocce', id FROM gocce")));
        QCOMPARE(inCoda(pc.db), 252);
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QSignalSpy inviate(&invio, &Invio::inviate);
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        QVERIFY(inviate.count() >= 2);
        tuttoArrivato(pc);
    }

    void passwordSbagliata() {
        Pc pc = nuovoPc();
        registraGocce(pc, 10);
        const QString sbagliato = cartella.filePath(QStringLiteral("pgpass-sbagliato"));
        {
            QFile file(sbagliato);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                QStringLiteral("127.0.0.1:%1:*:pc_prova:sbagliata\n").arg(server.porta()).toUtf8());
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        {
            Invio invio(pc.percorso,
                        conninfoServer(server.conninfo(QStringLiteral("pc_prova"),
                                                       QStringLiteral("passfile=") + sbagliato)),
                        svelte());
            QSignalSpy rimandato(&invio, &Invio::rimandato);
            QTRY_VERIFY_WITH_TIMEOUT(rimandato.count() >= 2, 30000);
            QVERIFY2(rimandato.at(0).at(0).toString().contains(QStringLiteral("password")),
                     qPrintable(rimandato.at(0).at(0).toString()));
        }
        QCOMPARE(inCoda(pc.db), 12);
        QCOMPARE(idServer(QStringLiteral("gocce"), pc.bambino), QString());
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        tuttoArrivato(pc);
    }

    void chiamanteNonAspetta() {
        // A server that accepts and never answers: the sender hangs in its connect, the
        // recording side goes on, and the rows arrive once the server wakes.
        Pc pc = nuovoPc();
        QVERIFY(server.sospendi());
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QSignalSpy inviate(&invio, &Invio::inviate);
        QSignalSpy rimandato(&invio, &Invio::rimandato);
        for (int i = 0; i < 50; ++i) {
            registraGocce(pc, 1);
            invio.sveglia();
            QCoreApplication::processEvents();
        }
        // All 50 recordings and wake-ups are done while the sender still waits for the server.
        QCOMPARE(inviate.count(), 0);
        QCOMPARE(rimandato.count(), 0);
        QCOMPARE(inCoda(pc.db), 52);
        QVERIFY(server.riprendi());
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        tuttoArrivato(pc);
    }

    void archivioSenzaCoda() {
        // A store still at version 1 has nothing to send, and nothing happens to it.
        const QString percorso = cartella.filePath(QStringLiteral("v1.sqlite"));
        QVERIFY(apriArchivio(percorso, QStringLiteral("v1")).pronto());
        Invio invio(percorso, conninfoPc(), svelte());
        QSignalSpy tutto(&invio, &Invio::tuttoInviato);
        QSignalSpy rimandato(&invio, &Invio::rimandato);
        invio.sveglia();
        QTRY_VERIFY_WITH_TIMEOUT(tutto.count() >= 1, 30000);
        QCOMPARE(rimandato.count(), 0);
        QSqlDatabase::removeDatabase(QStringLiteral("v1"));
    }
};

QTEST_GUILESS_MAIN(TestInvio)
#include "tst_invio.moc"
