// The PC's outbox against a real PostgreSQL: every recorded row reaches the server exactly
// once, through a stop in the middle of sending, a server away for a whole session, a
// batch sent twice, a wrong password and a wrong CA, two copies of the game sending from
// one store; a row the server refuses is set aside and never holds the others back; the
// recording side never waits.
#include "Archivio.h"
#include "ArchivioProva.h"
#include "Connessione.h"
#include "Invio.h"
#include "InvioProva.h"
#include "ServerProva.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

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

// A drop written as it is, past the store's own checks: a row a server may refuse.
bool gocciaGrezza(QSqlDatabase &db, const QString &id, const QString &sessione,
                  const QString &bambino, int tabella) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    q.prepare(QStringLiteral("INSERT INTO gocce (id, sessione, bambino, quando_ms, tabella, "
                             "fattore, valore, esatta, mezzo, durata_ms, prima) "
                             "VALUES (?, ?, ?, ?, ?, 2, ?, 1, 'mouse', 700, 1)"));
    for (const QVariant &v : {QVariant(id), QVariant(sessione), QVariant(bambino),
                              QVariant(adessoMs()), QVariant(tabella), QVariant(tabella * 2)})
        q.addBindValue(v);
    const bool ok = q.exec();
    q.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    return ok;
}

// The rows set aside, "tabella id motivo" each, by table and id.
QStringList messeDaParte(QSqlDatabase &db) {
    QSqlQuery q(db);
    QStringList righe;
    if (!q.exec(QStringLiteral("SELECT tabella, id, motivo FROM rifiutate ORDER BY tabella, id")))
        return {QStringLiteral("?")};
    while (q.next())
        righe << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' +
                     q.value(2).toString();
    return righe;
}

// The warnings the sender writes about refused rows, counted while it lives.
struct AvvisiRifiuti {
    static inline QMutex mutex;
    static inline QStringList detti;
    static inline QtMessageHandler prima = nullptr;
    AvvisiRifiuti() {
        const QMutexLocker blocco(&mutex);
        detti.clear();
        prima = qInstallMessageHandler(
            [](QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo) {
                if (testo.contains(QLatin1String("non accetta una riga"))) {
                    const QMutexLocker blocco(&mutex);
                    detti << testo;
                }
                prima(tipo, contesto, testo);
            });
    }
    ~AvvisiRifiuti() { qInstallMessageHandler(prima); }
    static QStringList letti() {
        const QMutexLocker blocco(&mutex);
        return detti;
    }
};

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

    // A finished review board reaches the server as a finished table named in
    // ripassi_finiti, after its row; an ordinary one is not named there.
    void ripassoFinitoArrivaSegnato() {
        Pc pc = nuovoPc();
        registraGocce(pc, 12);
        const QString tabella = registraTabellaFinita(pc.db, pc.sessione, pc.bambino, 3);
        const QString ripasso = registraRipassoFinito(pc.db, pc.sessione, pc.bambino, 7);
        QVERIFY(!tabella.isEmpty() && !ripasso.isEmpty());
        QVERIFY(chiudiSessione(pc.db, pc.sessione));
        Invio invio(pc.percorso, conninfoPc(), svelte());
        invio.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        tuttoArrivato(pc);
        QCOMPARE(server.psql(QStringLiteral("SELECT string_agg(r.id::text, ',') "
                                            "FROM numerillo.ripassi_finiti r "
                                            "JOIN numerillo.tabelle_finite t ON t.id = r.id "
                                            "WHERE t.bambino = '%1'")
                                 .arg(pc.bambino)),
                 ripasso);
        QCOMPARE(messeDaParte(pc.db), QStringList());
    }

    // A server not yet at the schema with Ripasso: the board arrives as an ordinary
    // finished table, and nothing waits or is set aside for its mark.
    void serverSenzaRipassoNonFerma() {
        QVERIFY2(server.databaseFinoA(QStringLiteral("vecchia"), 3, cartella.path()),
                 qPrintable(server.errore()));
        Pc pc = nuovoPc();
        registraGocce(pc, 5);
        const QString ripasso = registraRipassoFinito(pc.db, pc.sessione, pc.bambino, 7);
        QVERIFY(!ripasso.isEmpty());
        Invio invio(pc.percorso,
                    conninfoServer(server.conninfo(QStringLiteral("pc_prova"),
                                                   QStringLiteral("dbname=vecchia"))),
                    svelte());
        QSignalSpy tutto(&invio, &Invio::tuttoInviato);
        invio.sveglia();
        QTRY_VERIFY_WITH_TIMEOUT(tutto.count() > 0, 30000);
        QCOMPARE(inCoda(pc.db), 0);
        QCOMPARE(messeDaParte(pc.db), QStringList());
        bool ok = false;
        QCOMPARE(server.psql(QStringLiteral("SELECT string_agg(id::text, ',') "
                                            "FROM numerillo.tabelle_finite WHERE bambino = '%1'")
                                 .arg(pc.bambino),
                             QStringLiteral("tecnico"), &ok, QStringLiteral("vecchia")),
                 ripasso);
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce "
                                            "WHERE bambino = '%1'")
                                 .arg(pc.bambino),
                             QStringLiteral("tecnico"), &ok, QStringLiteral("vecchia")),
                 QStringLiteral("5"));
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
        // Each failure with the wait it announced and when it came, on the sender's thread.
        struct Rimando {
            QString errore;
            qint64 attesaMs, quandoMs;
        };
        QMutex mutex;
        QList<Rimando> rimandi;
        QElapsedTimer orologio;
        orologio.start();
        const auto quanti = [&] {
            const QMutexLocker blocco(&mutex);
            return rimandi.size();
        };
        Invio invio(pc.percorso, conninfoPc(), svelte());
        connect(
            &invio, &Invio::rimandato, &invio,
            [&](const ErroreInvio &errore, qint64 attesaMs) {
                const QMutexLocker blocco(&mutex);
                rimandi.append({errore.testo, attesaMs, orologio.elapsed()});
            },
            Qt::DirectConnection);
        // A child playing on wakes the sender far more often than it waits.
        QTimer sveglie;
        connect(&sveglie, &QTimer::timeout, &invio, &Invio::sveglia);
        sveglie.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(quanti() >= 6, 30000);
        sveglie.stop();
        const QMutexLocker blocco(&mutex);
        // 100 ms doubling up to 800 ms, each spread by ±25%; wake-ups keep the wait, so
        // the next attempt comes no sooner than it said (half of it, on a busy machine).
        const qint64 attese[] = {100, 200, 400, 800, 800, 800};
        for (int i = 0; i < 6; ++i) {
            const qint64 ms = rimandi.at(i).attesaMs;
            QVERIFY2(ms >= attese[i] * 3 / 4 && ms <= attese[i] * 5 / 4,
                     qPrintable(QStringLiteral("wait %1: %2 ms").arg(i).arg(ms)));
            if (i + 1 < 6) {
                const qint64 passati = rimandi.at(i + 1).quandoMs - rimandi.at(i).quandoMs;
                QVERIFY2(passati >= ms / 2,
                         qPrintable(QStringLiteral("attempt %1 came %2 ms after a wait of %3 ms")
                                        .arg(i + 1)
                                        .arg(passati)
                                        .arg(ms)));
            }
        }
        QVERIFY(rimandi.at(0).errore.contains(QStringLiteral("127.0.0.1")));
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
            const QString errore = rimandato.at(0).at(0).value<ErroreInvio>().testo;
            QVERIFY2(errore.contains(QStringLiteral("password")), qPrintable(errore));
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

    void rigaRifiutata_data() {
        QTest::addColumn<QString>("veleno");
        QTest::addColumn<QString>("codice");
        // A child erased on the server, a server restored from a backup, a PC pointed at a
        // new server: the drop's session is not there.
        // The server's rules refuse it first: a PC adds drops only into sessions of the
        // same child that the server has.
        QTest::newRow("session missing on the server") << "sessione"
                                                       << "42501";
        QTest::newRow("value the server's check refuses") << "check"
                                                          << "23514";
        QTest::newRow("id the server cannot read") << "uuid"
                                                   << "22P02";
    }

    void rigaRifiutata() {
        QFETCH(QString, veleno);
        QFETCH(QString, codice);
        Pc pc = nuovoPc();
        registraGocce(pc, 120);
        // The poisoned drop in the middle of the first batch of 200.
        QString rifiutata;
        if (veleno == QLatin1String("sessione")) {
            const QString sessione = registraSessione(pc.db, pc.bambino);
            rifiutata = registraGoccia(pc.db, sessione, pc.bambino, 4, 5, true);
            QSqlQuery q(pc.db);
            q.prepare(QStringLiteral("DELETE FROM da_inviare WHERE tabella = 'sessioni' "
                                     "AND id = ?"));
            q.addBindValue(sessione);
            QVERIFY(q.exec());
        } else if (veleno == QLatin1String("check")) {
            rifiutata = nuovoId();
            QVERIFY(gocciaGrezza(pc.db, rifiutata, pc.sessione, pc.bambino, 11));
        } else {
            rifiutata = QStringLiteral("non-un-uuid");
            QVERIFY(gocciaGrezza(pc.db, rifiutata, pc.sessione, pc.bambino, 6));
        }
        registraGocce(pc, 120);
        QVERIFY(chiudiSessione(pc.db, pc.sessione));
        QCOMPARE(inCoda(pc.db), 2 + 241 + 1);

        const AvvisiRifiuti avvisi;
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QSignalSpy rimandato(&invio, &Invio::rimandato);
        QSignalSpy rifiuti(&invio, &Invio::rifiutata);
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        // Every other drop is on the server, the refused one is not.
        QStringList attese = idLocali(pc.db, QStringLiteral("gocce"), pc.bambino).split(u',');
        QVERIFY(attese.removeOne(rifiutata));
        QCOMPARE(idServer(QStringLiteral("gocce"), pc.bambino), attese.join(u','));
        QCOMPARE(idServer(QStringLiteral("bambini"), pc.bambino), pc.bambino);
        QVERIFY(!server
                     .psql(QStringLiteral("SELECT fine_ms FROM numerillo.sessioni WHERE id = '%1'")
                               .arg(pc.sessione))
                     .isEmpty());
        // Set aside on the PC with the server's reason; the row itself is kept.
        const QStringList daParte = messeDaParte(pc.db);
        QCOMPARE(daParte.size(), 1);
        QVERIFY2(daParte.first().startsWith(QStringLiteral("gocce %1 %2: ").arg(rifiutata, codice)),
                 qPrintable(daParte.first()));
        QCOMPARE(idLocali(pc.db, QStringLiteral("gocce"), pc.bambino).count(rifiutata), 1);
        QCOMPARE(rifiuti.count(), 1);
        QCOMPARE(rimandato.count(), 0); // a refusal is no server away: nothing waits
        QCOMPARE(avvisi.letti().size(), 1);
        QVERIFY2(avvisi.letti().first().contains(codice), qPrintable(avvisi.letti().first()));

        // The next rows go at once.
        QSignalSpy inviate(&invio, &Invio::inviate);
        pc.sessione = registraSessione(pc.db, pc.bambino);
        registraGocce(pc, 3);
        invio.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 5000);
        QCOMPARE(inviate.count(), 1);
        QCOMPARE(inviate.first().first().toInt(), 4);
        QCOMPARE(rimandato.count(), 0);
        QCOMPARE(messeDaParte(pc.db).size(), 1);
    }

    void stessoMotivoDettoUnaVolta() {
        // Many rows refused for one reason, in several batches and attempts: one line on the
        // terminal; another reason, one more.
        Pc pc = nuovoPc();
        QStringList rifiutate;
        for (int i = 0; i < 5; ++i) {
            registraGocce(pc, 90);
            rifiutate << nuovoId();
            QVERIFY(gocciaGrezza(pc.db, rifiutate.last(), pc.sessione, pc.bambino, 0));
        }
        QVERIFY(gocciaGrezza(pc.db, QStringLiteral("non-un-uuid-2"), pc.sessione, pc.bambino, 2));
        const AvvisiRifiuti avvisi;
        OpzioniInvio opzioni = svelte();
        opzioni.lotto = 100;
        Invio invio(pc.percorso, conninfoPc(), opzioni);
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        QCOMPARE(messeDaParte(pc.db).size(), 6);
        QCOMPARE(avvisi.letti().size(), 2);
        QCOMPARE(avvisi.letti().filter(QStringLiteral("23514")).size(), 1);
        QCOMPARE(avvisi.letti().filter(QStringLiteral("22P02")).size(), 1);
        QStringList attese = idLocali(pc.db, QStringLiteral("gocce"), pc.bambino).split(u',');
        for (const QString &id : rifiutate + QStringList{QStringLiteral("non-un-uuid-2")})
            QVERIFY(attese.removeOne(id));
        QCOMPARE(idServer(QStringLiteral("gocce"), pc.bambino), attese.join(u','));
    }

    void figliDiUnaRigaRifiutata() {
        // A child the server refuses: its sessions, their end, drops and finished tables go
        // aside with it, even those recorded after the refusal; another child's rows all go.
        Pc pc = nuovoPc();
        registraGocce(pc, 20);
        const QString rifiutato = QStringLiteral("bambino-non-uuid");
        QCOMPARE(registraBambino(pc.db, QStringLiteral("Rino"), rifiutato), rifiutato);
        const QString sessione = registraSessione(pc.db, rifiutato);
        for (int i = 0; i < 7; ++i)
            QVERIFY(!registraGoccia(pc.db, sessione, rifiutato, 3, i, true).isEmpty());
        registraGocce(pc, 20);
        Invio invio(pc.percorso, conninfoPc(), svelte());
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        QCOMPARE(messeDaParte(pc.db).size(), 1 + 1 + 7);
        // Later rows of the refused child follow it without asking the server.
        QVERIFY(!registraTabellaFinita(pc.db, sessione, rifiutato, 3).isEmpty());
        QVERIFY(chiudiSessione(pc.db, sessione));
        registraGocce(pc, 5);
        invio.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        const QStringList daParte = messeDaParte(pc.db);
        QCOMPARE(daParte.size(), 1 + 1 + 7 + 1 + 1);
        QCOMPARE(daParte.filter(QRegularExpression(QStringLiteral("^bambini "))).size(), 1);
        QVERIFY2(daParte.filter(QStringLiteral("bambini bambino-non-uuid 22P02: ")).size() == 1,
                 qPrintable(daParte.join(u'\n')));
        for (const char *tabella : {"sessioni", "gocce", "tabelle_finite", "fine_sessione"})
            for (const QString &riga :
                 daParte.filter(QRegularExpression(QLatin1Char('^') + QLatin1String(tabella))))
                QVERIFY2(riga.contains(QStringLiteral(" appartiene a ")), qPrintable(riga));
        tuttoArrivato(pc);
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.sessioni WHERE id = "
                                            "'%1'")
                                 .arg(sessione)),
                 QStringLiteral("0"));
    }

    void dueCopieDelGioco() {
        // Two copies of the game on one store, each with its own sender, while rows keep
        // being recorded in small batches: both read, send and forget the same entries
        // now and then, and every row still reaches the server, each once.
        Pc pc = nuovoPc();
        OpzioniInvio opzioni = svelte();
        opzioni.lotto = 3;
        Invio prima(pc.percorso, conninfoPc(), opzioni);
        Invio seconda(pc.percorso, conninfoPc(), opzioni);
        for (int giro = 0; giro < 150; ++giro) {
            registraGocce(pc, 1 + giro % 3);
            prima.sveglia();
            seconda.sveglia();
            QTest::qWait(giro % 5);
        }
        QVERIFY(chiudiSessione(pc.db, pc.sessione));
        prima.sveglia();
        seconda.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 30000);
        // Every row on the server, each once (the server's keys see to "once"; the count
        // says none is missing).
        QTRY_COMPARE_WITH_TIMEOUT(idServer(QStringLiteral("gocce"), pc.bambino),
                                  idLocali(pc.db, QStringLiteral("gocce"), pc.bambino), 10000);
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce WHERE bambino "
                                            "= '%1'")
                                 .arg(pc.bambino)),
                 QString::number(300));
        tuttoArrivato(pc);
        QCOMPARE(messeDaParte(pc.db), QStringList());
    }

    void copiaLentaNonDimenticaLeNuove() {
        // One copy of the game is slow in its batch, the other sends the same rows and
        // forgets them; the queue empties and new rows take its numbers. The slow copy,
        // done at last, forgets its own rows, never the new ones.
        Pc pc = nuovoPc();
        registraGocce(pc, 3);
        bool ok = false;
        // Before any row of its batch is written, so the other copy is not held by it.
        server.psql(QStringLiteral(
                        "SET ROLE numerillo_tecnico; "
                        "CREATE FUNCTION numerillo.prova_lento() RETURNS trigger LANGUAGE plpgsql "
                        "AS $$ BEGIN IF current_setting('application_name') = 'lento' THEN "
                        "PERFORM pg_sleep(4); "
                        "END IF; RETURN NULL; END $$; "
                        "CREATE TRIGGER prova_lento BEFORE INSERT ON numerillo.bambini "
                        "FOR EACH STATEMENT EXECUTE FUNCTION numerillo.prova_lento()"),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        const auto togli = qScopeGuard([this] {
            server.psql(QStringLiteral("SET ROLE numerillo_tecnico; "
                                       "DROP TRIGGER prova_lento ON numerillo.bambini; "
                                       "DROP FUNCTION numerillo.prova_lento()"));
        });
        // The same login as the other copy, as on a real PC; told apart by its name.
        Invio lenta(pc.percorso,
                    conninfoServer(server.conninfo(QStringLiteral("pc_prova"),
                                                   QStringLiteral("application_name=lento"))),
                    svelte());
        QSignalSpy lentaInviate(&lenta, &Invio::inviate);
        // The slow copy is in its batch, sleeping before its first insert.
        QTRY_COMPARE_WITH_TIMEOUT(
            server.psql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                       "application_name = 'lento' AND wait_event = 'PgSleep'"),
                        QStringLiteral("postgres")),
            QStringLiteral("1"), 10000);
        {
            Invio svelta(pc.percorso, conninfoPc(), svelte());
            QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 10000);
        }
        QVERIFY(lentaInviate.isEmpty());
        registraGocce(pc, 3); // the queue's numbers again
        QCOMPARE(inCoda(pc.db), 3);
        QVERIFY(lentaInviate.isEmpty()); // still in its batch
        // Done at last, the slow copy goes on with the new rows: they reach the server.
        QTRY_VERIFY_WITH_TIMEOUT(lentaInviate.count() >= 1, 15000);
        lenta.sveglia();
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(pc.db), 0, 10000);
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
