// A server that lost rows a PC had sent and forgotten (restored from last night's backup,
// replaced by a new one) gets them again at the PC's next start, each once; rows the server
// keeps out for good (a child erased there) go again once, not at every start.
#include "Archivio.h"
#include "ArchivioProva.h"
#include "Connessione.h"
#include "Invio.h"
#include "InvioProva.h"
#include "ServerProva.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

QString numero(QSqlDatabase &db, const QString &sql) {
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("?");
}

} // namespace

class TestRipristino : public QObject {
    Q_OBJECT

    QTemporaryDir cartella;
    int archivi = 0;

    struct Pc {
        QString percorso;
        QSqlDatabase db;
        QString bambino;
    };

    // A PC's store with a child, two finished sessions of drops and a finished table.
    Pc nuovoPc() {
        Pc pc;
        ++archivi;
        pc.percorso = cartella.filePath(QStringLiteral("pc%1.sqlite").arg(archivi));
        const QString connessione = QStringLiteral("pc%1").arg(archivi);
        QString errore;
        if (!archivioV2(pc.percorso, connessione, &errore))
            qWarning() << errore;
        pc.db = QSqlDatabase::database(connessione);
        pc.bambino = registraBambino(pc.db, QStringLiteral("Anna"));
        for (int s = 0; s < 2; ++s) {
            const QString sessione = registraSessione(pc.db, pc.bambino);
            pc.db.transaction();
            for (int i = 0; i < 120; ++i)
                registraGoccia(pc.db, sessione, pc.bambino, 1 + i % 10, i % 11, i % 3 != 0);
            registraTabellaFinita(pc.db, sessione, pc.bambino, 4);
            pc.db.commit();
            chiudiSessione(pc.db, sessione);
        }
        return pc;
    }

    // A run of the game's sender until the queue is empty; how many rows it sent.
    int invia(Pc &pc, ServerProva &server) {
        Invio invio(pc.percorso, conninfoServer(server.conninfo(QStringLiteral("pc_prova"))),
                    svelte());
        QSignalSpy inviate(&invio, &Invio::inviate);
        QSignalSpy tutto(&invio, &Invio::tuttoInviato);
        invio.sveglia();
        if (!QTest::qWaitFor([&] { return !tutto.isEmpty() && inCoda(pc.db) == 0; }, 30000))
            return -1;
        int righe = 0;
        for (const QList<QVariant> &s : inviate)
            righe += s.at(0).toInt();
        return righe;
    }

    // Each table's rows of the child on the server as on the PC: counted, and no id twice.
    void tuttoLassu(Pc &pc, ServerProva &server) {
        for (const char *tabella : {"sessioni", "gocce", "tabelle_finite"}) {
            const QString t = QLatin1String(tabella);
            QCOMPARE(server.psql(QStringLiteral("SELECT count(DISTINCT id) FROM numerillo.%1 "
                                                "WHERE bambino = '%2'")
                                     .arg(t, pc.bambino)),
                     numero(pc.db, QStringLiteral("SELECT count(*) FROM %1").arg(t)));
        }
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.sessioni "
                                            "WHERE bambino = '%1' AND fine_ms IS NULL")
                                 .arg(pc.bambino)),
                 QStringLiteral("0"));
    }

    static bool prepara(ServerProva &server) {
        return server.avvia() &&
               server.creaLogin(QStringLiteral("pc_prova"), QStringLiteral("giusta"),
                                QStringLiteral("numerillo_pc"));
    }

private slots:
    void initTestCase() { QVERIFY(cartella.isValid()); }

    void serverRipristinatoDaUnBackup() {
        ServerProva server;
        QVERIFY2(prepara(server), qPrintable(server.errore()));
        Pc pc = nuovoPc();
        QCOMPARE(invia(pc, server), 247);
        tuttoLassu(pc, server);
        // Last night's backup lacks today's second session: its drops, its finished table,
        // and the first session's end.
        bool ok = false;
        server.psql(QStringLiteral("SET ROLE numerillo_tecnico; "
                                   "DELETE FROM numerillo.gocce WHERE sessione = (SELECT id "
                                   "FROM numerillo.sessioni WHERE bambino = '%1' "
                                   "ORDER BY inizio_ms DESC LIMIT 1); "
                                   "DELETE FROM numerillo.tabelle_finite WHERE bambino = '%1'; "
                                   "UPDATE numerillo.sessioni SET fine_ms = NULL "
                                   "WHERE bambino = '%1'")
                        .arg(pc.bambino),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        // The next start sends everything again; the server keeps each row once.
        QVERIFY(invia(pc, server) > 0);
        tuttoLassu(pc, server);
        QCOMPARE(server.psql(QStringLiteral("SELECT sum(prove) FROM numerillo.prime_per_prodotto "
                                            "WHERE bambino = '%1'")
                                 .arg(pc.bambino)),
                 numero(pc.db, QStringLiteral("SELECT count(*) FROM gocce WHERE prima = 1")));
        // Level again: the start after that sends nothing.
        QCOMPARE(invia(pc, server), 0);
        QCOMPARE(numero(pc.db, QStringLiteral("SELECT ripasso || '/' || scarto FROM invio")),
                 QStringLiteral("0/0"));
    }

    void unServerNuovo() {
        Pc pc = nuovoPc();
        {
            ServerProva vecchio;
            QVERIFY2(prepara(vecchio), qPrintable(vecchio.errore()));
            QCOMPARE(invia(pc, vecchio), 247);
        }
        // The technician sets up a new server under the same setting: the PC's whole
        // history goes there.
        ServerProva nuovo;
        QVERIFY2(prepara(nuovo), qPrintable(nuovo.errore()));
        QCOMPARE(invia(pc, nuovo), 247);
        tuttoLassu(pc, nuovo);
    }

    void rigaRifiutataNonRimandaLaStoria() {
        ServerProva server;
        QVERIFY2(prepara(server), qPrintable(server.errore()));
        Pc pc = nuovoPc();
        // A drop whose id the server cannot read: set aside on the PC, never on the server.
        QSqlQuery q(pc.db);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO gocce (id, sessione, bambino, quando_ms, "
                                      "tabella, fattore, valore, esatta, mezzo, durata_ms, prima) "
                                      "SELECT 'non-un-uuid', sessione, bambino, quando_ms, "
                                      "tabella, fattore, valore, esatta, mezzo, durata_ms, 0 "
                                      "FROM gocce LIMIT 1")));
        QCOMPARE(invia(pc, server), 247);
        QCOMPARE(numero(pc.db, QStringLiteral("SELECT count(*) FROM rifiutate")),
                 QStringLiteral("1"));
        // The server holds all the rest: the next start finds it level.
        QCOMPARE(invia(pc, server), 0);
        QCOMPARE(numero(pc.db, QStringLiteral("SELECT ripasso || '/' || scarto FROM invio")),
                 QStringLiteral("0/0"));
    }

    void bambinoCancellatoNonVaOgniVolta() {
        ServerProva server;
        QVERIFY2(prepara(server), qPrintable(server.errore()));
        Pc pc = nuovoPc();
        QCOMPARE(invia(pc, server), 247);
        // The child is erased on the server at a parent's request; the PC keeps him.
        QCOMPARE(
            server.psql(QStringLiteral("SELECT numerillo.cancella_bambino('%1')").arg(pc.bambino)),
            QStringLiteral("t"));
        // The next start finds the server short and sends the history again, once: the
        // server keeps the child out.
        QVERIFY(invia(pc, server) > 0);
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce")),
                 QStringLiteral("0"));
        QCOMPARE(numero(pc.db, QStringLiteral("SELECT ripasso || '/' || scarto FROM invio")),
                 QStringLiteral("0/244"));
        // Later starts know what the server keeps out, and send nothing; new rows of
        // another child still go.
        QCOMPARE(invia(pc, server), 0);
        const QString nina = registraBambino(pc.db, QStringLiteral("Nina"));
        registraGoccia(pc.db, registraSessione(pc.db, nina), nina, 3, 4, true);
        QCOMPARE(invia(pc, server), 3);
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce")),
                 QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestRipristino)
#include "tst_ripristino.moc"
