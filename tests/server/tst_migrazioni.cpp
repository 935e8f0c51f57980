// The school server brought up to date while its PCs send: the sums by child and product
// end up equal to a recount from the drops, a server that missed some gets them right, rows
// from before the server knew their senders stay usable, and erasing a child or a school
// year keeps the sums right.
#include "ServerProva.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using numerillo::prova::ServerProva;

namespace {

const QString Classe = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
const QString Bambino = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b1");
const QString Altro = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b2");
const QString Sessione = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c1");
const QString SessioneAltro = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c2");
const QString GocciaVecchia = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000d1");

// `n` drops of `bambino` in `sessione`, a spread of right and wrong first tries and later ones;
// a wrong tile is another of the table's own, as in the game.
QString gocce(int n, const QString &sessione, const QString &bambino,
              qint64 quando = 1767225600000) {
    return QStringLiteral(
               "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, fattore, "
               "valore, esatta, mezzo, durata_ms, prima) "
               "SELECT gen_random_uuid(), '%1', '%2', %4 + i, 1 + i %% 10, i %% 11, "
               "(1 + i %% 10) * ((i %% 11 + i %% 3) %% 11), i %% 3 = 0, 'mouse', 500, "
               "i %% 2 = 0 "
               "FROM generate_series(1, %3) i;")
        .arg(sessione, bambino)
        .arg(n)
        .arg(quando)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// Rows of the sums that differ from a recount from the drops, both ways.
const QString Differenze = QStringLiteral(
    "WITH p AS (SELECT bambino, tabella, valore, count(*)::int AS prove, "
    "  count(*) FILTER (WHERE esatta)::int AS giuste FROM numerillo.gocce WHERE prima "
    "  GROUP BY 1, 2, 3), "
    "s AS (SELECT bambino, tabella, fattore, valore, count(*)::int AS volte "
    "  FROM numerillo.gocce WHERE NOT esatta AND fattore IS NOT NULL GROUP BY 1, 2, 3, 4) "
    "SELECT (SELECT count(*) FROM ((SELECT * FROM p EXCEPT SELECT * FROM "
    "  numerillo.prime_per_prodotto) UNION ALL (SELECT * FROM numerillo.prime_per_prodotto "
    "  EXCEPT SELECT * FROM p)) d) + "
    "(SELECT count(*) FROM ((SELECT * FROM s EXCEPT SELECT * FROM "
    "  numerillo.sbagliate_per_prodotto) UNION ALL (SELECT * FROM "
    "  numerillo.sbagliate_per_prodotto EXCEPT SELECT * FROM s)) d)");

} // namespace

class TestMigrazioni : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;

    QStringList argomenti(const QString &utente, const QString &database) const {
        return {QStringLiteral("-X"), QStringLiteral("-q"),
                QStringLiteral("-A"), QStringLiteral("-t"),
                QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), server.cartella(),
                QStringLiteral("-p"), QString::number(server.porta()),
                QStringLiteral("-U"), utente,
                QStringLiteral("-d"), database};
    }

    QString sql(const QString &testo, const QString &database,
                const QString &utente = QStringLiteral("tecnico")) {
        bool ok = false;
        const QString uscita = server.psql(testo, utente, &ok, database);
        if (!ok)
            qWarning() << uscita;
        return ok ? uscita : QStringLiteral("ERRORE: ") + uscita;
    }

    // A set-up that stops at `versione`: numerillo-server.sql without the later migrations,
    // with the migration files beside it.
    QString impostazioneFinoA(int versione) {
        return ServerProva::impostazioneFinoA(versione, cartella.path());
    }

    bool nuovoDatabase(const QString &nome, int versione) {
        bool ok = false;
        server.psql(QStringLiteral("CREATE DATABASE %1 OWNER tecnico").arg(nome),
                    QStringLiteral("postgres"), &ok, QStringLiteral("postgres"));
        QString uscita;
        return ok && server.psqlFile(impostazioneFinoA(versione), &uscita,
                                     QStringLiteral("tecnico"), nome);
    }

    // A PC's open transaction, fed line by line; `aspetta` waits for the line's answer.
    struct Pc {
        QProcess psql;
        bool scrivi(const QString &righe) {
            const QByteArray segno = QByteArray::number(QRandomGenerator::global()->generate());
            psql.write((righe + QStringLiteral("\nSELECT 'fatto-") + QString::fromLatin1(segno) +
                        QStringLiteral("';\n"))
                           .toUtf8());
            QByteArray letto;
            for (int i = 0; i < 600 && !letto.contains("fatto-" + segno); ++i) {
                psql.waitForReadyRead(100);
                letto += psql.readAll();
                if (letto.contains("ERROR"))
                    break;
            }
            if (!letto.contains("fatto-" + segno))
                qWarning() << letto;
            return letto.contains("fatto-" + segno);
        }
    };

    void avviaPc(Pc &pc, const QString &database) {
        pc.psql.setProcessChannelMode(QProcess::MergedChannels);
        pc.psql.start(QStringLiteral("psql"), argomenti(QStringLiteral("pc_m"), database));
        QVERIFY(pc.psql.waitForStarted());
    }

    // The set-up run while a PC's transaction holds drops it has not committed: the set-up
    // waits, the PC adds more and commits, then the set-up ends.
    void impostaMentreIlPcInvia(const QString &database, const QString &file) {
        Pc pc;
        avviaPc(pc, database);
        QVERIFY(pc.scrivi(QStringLiteral("BEGIN;") + gocce(40, Sessione, Bambino)));
        QProcess impostazione;
        impostazione.setProcessChannelMode(QProcess::MergedChannels);
        impostazione.start(QStringLiteral("psql"), argomenti(QStringLiteral("tecnico"), database) +
                                                       QStringList{QStringLiteral("-f"), file});
        QVERIFY(impostazione.waitForStarted());
        QVERIFY2(!impostazione.waitForFinished(1500), impostazione.readAll().constData());
        QVERIFY(pc.scrivi(gocce(30, Sessione, Bambino, 5000) + QStringLiteral("COMMIT;")));
        pc.psql.closeWriteChannel();
        QVERIFY(pc.psql.waitForFinished(60000));
        QVERIFY(impostazione.waitForFinished(120000));
        QVERIFY2(impostazione.exitCode() == 0, impostazione.readAll().constData());
    }

    // The fixed rows of a school: a class, its PC and teacher, a child of it and one of no
    // class, each with a session; before version 3, also a mapping to a login long gone.
    void riempi(const QString &database, bool conSparito) {
        QCOMPARE(
            sql(QStringLiteral("INSERT INTO numerillo.classi (id, nome) VALUES ('%1', '3A');"
                               "INSERT INTO numerillo.pc (ruolo, classe) VALUES ('pc_m', '%1');"
                               "%6"
                               "INSERT INTO numerillo.insegnanti (ruolo, classe) VALUES "
                               "('maestra_m', '%1');"
                               "INSERT INTO numerillo.bambini (id, nome, creato_ms) VALUES "
                               "('%2', 'Anna', 1), ('%3', 'Senza nome', 1);"
                               "INSERT INTO numerillo.iscritti VALUES ('%1', '%2');"
                               "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) VALUES "
                               "('%4', '%2', 1), ('%5', '%3', 1);"
                               "SELECT 'ok'")
                    .arg(Classe, Bambino, Altro, Sessione, SessioneAltro,
                         conSparito ? QStringLiteral("INSERT INTO numerillo.pc (ruolo, "
                                                     "classe) VALUES ('pc_sparito', '%1');")
                                          .arg(Classe)
                                    : QString()),
                database),
            QStringLiteral("ok"));
    }

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QVERIFY(server.creaLogin(QStringLiteral("pc_m"), QStringLiteral("m-segreta"),
                                 QStringLiteral("numerillo_pc")));
        QVERIFY(server.creaLogin(QStringLiteral("maestra_m"), QStringLiteral("m-segreta"),
                                 QStringLiteral("numerillo_insegnante")));
    }

    void versione2ContaLeGocceInArrivo() {
        const QString db = QStringLiteral("da_uno");
        QVERIFY(nuovoDatabase(db, 1));
        riempi(db, true);
        QCOMPARE(sql(gocce(25, Sessione, Bambino) + QStringLiteral("SELECT 'ok'"), db),
                 QStringLiteral("ok"));
        impostaMentreIlPcInvia(db, impostazioneFinoA(2));
        QCOMPARE(sql(QStringLiteral("SELECT max(versione) FROM numerillo.versione_schema"), db),
                 QStringLiteral("2"));
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM numerillo.gocce"), db),
                 QStringLiteral("95"));
        QCOMPARE(sql(Differenze, db), QStringLiteral("0"));
    }

    void versione3RifaLeSomme() {
        const QString db = QStringLiteral("da_due");
        QVERIFY(nuovoDatabase(db, 2));
        riempi(db, true);
        QCOMPARE(sql(gocce(25, Sessione, Bambino) +
                         QStringLiteral(
                             "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, "
                             "tabella, fattore, valore, esatta, mezzo, durata_ms, prima) VALUES "
                             "('%1', '%2', '%3', 7, 3, 4, 12, true, 'tocco', 800, true);"
                             "SELECT 'ok'")
                             .arg(GocciaVecchia, Sessione, Bambino),
                     db),
                 QStringLiteral("ok"));
        // Sums that missed drops, as a server brought to version 2 under load could have.
        QCOMPARE(sql(QStringLiteral("UPDATE numerillo.prime_per_prodotto SET prove = prove - 1 "
                                    "WHERE prove > 1; DELETE FROM numerillo.sbagliate_per_prodotto "
                                    "WHERE tabella = 2; SELECT 'ok'"),
                     db),
                 QStringLiteral("ok"));
        QVERIFY(sql(Differenze, db) != QLatin1String("0"));
        impostaMentreIlPcInvia(db, ServerProva::cartellaSql() +
                                       QStringLiteral("/numerillo-server.sql"));
        QCOMPARE(sql(QStringLiteral("SELECT max(versione) FROM numerillo.versione_schema"), db),
                 QStringLiteral("6"));
        QCOMPARE(sql(Differenze, db), QStringLiteral("0"));

        // Mappings now hold roles: the name is still what they print; a mapping to a role
        // that was gone is gone.
        QCOMPARE(sql(QStringLiteral("SELECT string_agg(ruolo::text, ',') FROM numerillo.pc"), db),
                 QStringLiteral("pc_m"));
        // Rows from before have no sender; the PC's own count starts with none of them.
        QCOMPARE(
            sql(QStringLiteral("SELECT count(*) FROM numerillo.gocce WHERE mittente IS NULL"), db),
            QStringLiteral("96"));
        const QString conta = QStringLiteral(
            "SELECT string_agg(tabella || '=' || righe, ',') FROM numerillo.righe_inviate()");
        QCOMPARE(sql(conta, db, QStringLiteral("pc_m")),
                 QStringLiteral("bambini=0,sessioni=0,fine_sessione=0,gocce=0,tabelle_finite=0"));
        // Sent again, they are the PC's, once; the sums do not move.
        const QString diNuovo =
            QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
                           "VALUES ('%1', 'Senza nome', 1, true) ON CONFLICT DO NOTHING;"
                           "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) "
                           "VALUES ('%2', '%3', 1, NULL) ON CONFLICT DO NOTHING;"
                           "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, "
                           "tabella, fattore, valore, esatta, mezzo, durata_ms, prima) VALUES "
                           "('%4', '%2', '%3', 7, 3, 4, 12, true, 'tocco', 800, true) "
                           "ON CONFLICT DO NOTHING;"
                           "SELECT numerillo.chiudi_sessione('%2', "
                           "(extract(epoch FROM now()) * 1000)::bigint);")
                .arg(Altro, Sessione, Bambino, GocciaVecchia);
        for (int volta = 0; volta < 2; ++volta) {
            QVERIFY(!sql(diNuovo, db, QStringLiteral("pc_m")).startsWith(u'E'));
            QCOMPARE(
                sql(conta, db, QStringLiteral("pc_m")),
                QStringLiteral("bambini=1,sessioni=1,fine_sessione=1,gocce=1,tabelle_finite=0"));
        }
        QCOMPARE(sql(Differenze, db), QStringLiteral("0"));
        // A session from before the upgrade still takes drops.
        QCOMPARE(sql(gocce(3, SessioneAltro, Altro) + QStringLiteral("SELECT 'ok'"), db,
                     QStringLiteral("pc_m")),
                 QStringLiteral("ok"));

        // Run again, the set-up changes nothing.
        const QString prima = sql(QStringLiteral("SELECT count(*), sum(prove) FROM "
                                                 "numerillo.prime_per_prodotto"),
                                  db);
        QString uscita;
        QVERIFY2(
            server.psqlFile(ServerProva::cartellaSql() + QStringLiteral("/numerillo-server.sql"),
                            &uscita, QStringLiteral("tecnico"), db),
            qPrintable(uscita));
        QCOMPARE(sql(QStringLiteral("SELECT count(*), sum(prove) FROM "
                                    "numerillo.prime_per_prodotto"),
                     db),
                 prima);
    }

    // Temporary tables are the database owner's to take away: another technician's login,
    // even one that may create in the database, stops the upgrade, and the server stays as
    // it was.
    void soloIlProprietarioPortaAllaVersione3() {
        const QString db = QStringLiteral("da_aiutante");
        QVERIFY(nuovoDatabase(db, 2));
        QVERIFY(server.creaLogin(QStringLiteral("aiutante"), QStringLiteral("a-segreta"),
                                 QStringLiteral("numerillo_tecnico")));
        QCOMPARE(
            sql(QStringLiteral("GRANT CREATE ON DATABASE %1 TO aiutante; SELECT 'ok'").arg(db), db),
            QStringLiteral("ok"));
        QString uscita;
        QVERIFY(
            !server.psqlFile(ServerProva::cartellaSql() + QStringLiteral("/numerillo-server.sql"),
                             &uscita, QStringLiteral("aiutante"), db));
        QVERIFY2(uscita.contains(QStringLiteral("proprietario del database")), qPrintable(uscita));
        QCOMPARE(sql(QStringLiteral("SELECT max(versione) FROM numerillo.versione_schema"), db),
                 QStringLiteral("2"));
        QVERIFY2(
            server.psqlFile(ServerProva::cartellaSql() + QStringLiteral("/numerillo-server.sql"),
                            &uscita, QStringLiteral("tecnico"), db),
            qPrintable(uscita));
        QCOMPARE(sql(QStringLiteral("SELECT has_database_privilege('numerillo_pc', "
                                    "current_database(), 'TEMPORARY')"),
                     db),
                 QStringLiteral("f"));
    }

    void cancellazioniTengonoLeSomme() {
        const QString db = QStringLiteral("numerillo");
        riempi(db, false);
        // Two school years of drops for Anna, one for the child of no class.
        const qint64 gennaio2025 = 1735689600000; // 2025-01-01 UTC
        const qint64 gennaio2026 = 1767225600000; // 2026-01-01 UTC
        QCOMPARE(sql(QStringLiteral("INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) "
                                    "VALUES ('aaaaaaaa-0000-4000-8000-0000000000c9', '%1', %2);")
                             .arg(Bambino)
                             .arg(gennaio2026) +
                         gocce(50, Sessione, Bambino, gennaio2025) +
                         gocce(50, QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c9"), Bambino,
                               gennaio2026) +
                         gocce(20, SessioneAltro, Altro, gennaio2025) +
                         QStringLiteral("SELECT 'ok'"),
                     db),
                 QStringLiteral("ok"));
        // Both children with Ripasso on and a finished review board in each year: those
        // rows name the board or the child, and go with them.
        QCOMPARE(sql(QStringLiteral(
                         "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, "
                         "tabella, tentativi, errori, esatti, decimi, durata_ms) VALUES "
                         "('aaaaaaaa-0000-4000-8000-0000000000e1', '%1', '%2', %5, 3, 11, 0, 11, "
                         "100, 3000), "
                         "('aaaaaaaa-0000-4000-8000-0000000000e2', "
                         "'aaaaaaaa-0000-4000-8000-0000000000c9', '%2', %6, 3, 11, 0, 11, 100, "
                         "3000), "
                         "('aaaaaaaa-0000-4000-8000-0000000000e3', '%3', '%4', %5, 3, 11, 0, 11, "
                         "100, 3000);"
                         "INSERT INTO numerillo.ripassi_finiti (id) "
                         "SELECT id FROM numerillo.tabelle_finite;"
                         "INSERT INTO numerillo.ripasso_bambini (bambino) VALUES ('%2'), ('%4');"
                         "SELECT 'ok'")
                         .arg(Sessione, Bambino, SessioneAltro, Altro)
                         .arg(gennaio2025)
                         .arg(gennaio2026),
                     db),
                 QStringLiteral("ok"));
        const QString ripasso =
            QStringLiteral("SELECT (SELECT count(*) FROM numerillo.tabelle_finite) || '/' || "
                           "(SELECT count(*) FROM numerillo.ripassi_finiti) || '/' || "
                           "(SELECT count(*) FROM numerillo.ripasso_bambini)");
        QCOMPARE(sql(QStringLiteral("SET TimeZone = 'UTC'; "
                                    "SELECT numerillo.cancella_prima_di('2025-09-01')"),
                     db),
                 QString());
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM numerillo.gocce"), db),
                 QStringLiteral("50"));
        QCOMPARE(sql(QStringLiteral("SELECT string_agg(nome, ',' ORDER BY nome) "
                                    "FROM numerillo.bambini"),
                     db),
                 QStringLiteral("Anna"));
        QCOMPARE(sql(Differenze, db), QStringLiteral("0"));
        // Anna's board of this year and her switch stay; nothing of the other child.
        QCOMPARE(sql(ripasso, db), QStringLiteral("1/1/1"));

        // A PC that sends its whole history again (to a server restored from a backup)
        // brings nothing of the erased year back: not its session, not its drops, not a drop
        // of a session the erasure took that came after the cut.
        QCOMPARE(sql(QStringLiteral("INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) "
                                    "VALUES ('%1', '%2', 1000) ON CONFLICT DO NOTHING;")
                             .arg(Sessione, Bambino) +
                         gocce(50, Sessione, Bambino, gennaio2025) +
                         gocce(3, Sessione, Bambino, gennaio2026) + QStringLiteral("SELECT 'ok'"),
                     db, QStringLiteral("pc_m")),
                 QStringLiteral("ok"));
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM numerillo.gocce"), db),
                 QStringLiteral("50"));
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM numerillo.sessioni WHERE id = '%1'")
                         .arg(Sessione),
                     db),
                 QStringLiteral("0"));

        // The teacher erases Anna at her parents' request; a PC that kept her cannot send
        // her back, and is not stopped by trying.
        QCOMPARE(sql(QStringLiteral("SELECT numerillo.cancella_bambino('%1')").arg(Bambino), db,
                     QStringLiteral("maestra_m")),
                 QStringLiteral("t"));
        QCOMPARE(sql(QStringLiteral("SELECT (SELECT count(*) FROM numerillo.gocce) + "
                                    "(SELECT count(*) FROM numerillo.sessioni) + "
                                    "(SELECT count(*) FROM numerillo.bambini) + "
                                    "(SELECT count(*) FROM numerillo.prime_per_prodotto) + "
                                    "(SELECT count(*) FROM numerillo.sbagliate_per_prodotto)"),
                     db),
                 QStringLiteral("0"));
        QCOMPARE(sql(ripasso, db), QStringLiteral("0/0/0"));
        QCOMPARE(sql(QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, "
                                    "predefinito) VALUES ('%1', 'Anna', 1, false) "
                                    "ON CONFLICT DO NOTHING;"
                                    "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, "
                                    "fine_ms) VALUES ('%2', '%1', 1, NULL) "
                                    "ON CONFLICT DO NOTHING; SELECT 'ok'")
                         .arg(Bambino, Sessione),
                     db, QStringLiteral("pc_m")),
                 QStringLiteral("ok"));
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM numerillo.bambini"), db),
                 QStringLiteral("0"));
        QCOMPARE(sql(Differenze, db), QStringLiteral("0"));
    }

    // A server at version 5 that already holds rows no game makes (a session at the smallest
    // bigint, a tile of 1000001 in the sums) is brought to version 6: they stay, the
    // teacher's reads through the new functions do not fail on them, the PC reads its lists
    // as before, and the PC's next odd row is refused.
    void dallaVersione5ConRigheStrane() {
        const QString db = QStringLiteral("cinque");
        QVERIFY(nuovoDatabase(db, 5));
        QCOMPARE(sql(QStringLiteral(
                         "INSERT INTO numerillo.classi (id, nome) VALUES "
                         "('aaaaaaaa-0000-4000-8000-000000000001', '5A');"
                         "INSERT INTO numerillo.insegnanti (ruolo, classe) VALUES "
                         "('maestra_m', 'aaaaaaaa-0000-4000-8000-000000000001');"
                         "INSERT INTO numerillo.pc (ruolo, classe) VALUES "
                         "('pc_m', 'aaaaaaaa-0000-4000-8000-000000000001');"
                         "INSERT INTO numerillo.bambini (id, nome) VALUES ('%1', 'Anna');"
                         "INSERT INTO numerillo.iscritti VALUES "
                         "('aaaaaaaa-0000-4000-8000-000000000001', '%1');"
                         "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) VALUES "
                         "('%2', '%1', -9223372036854775808, 9223372036854775807);"
                         "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, "
                         "fattore, valore, esatta, mezzo, durata_ms, prima) VALUES "
                         "(gen_random_uuid(), '%2', '%1', 9223372036854775807, 2, 2, 1000001, "
                         "true, 'mouse', -5000, true);"
                         "SELECT 'ok'")
                         .arg(Bambino, Sessione),
                     db),
                 QStringLiteral("ok"));
        QString uscita;
        QVERIFY2(
            server.psqlFile(ServerProva::cartellaSql() + QStringLiteral("/numerillo-server.sql"),
                            &uscita, QStringLiteral("tecnico"), db),
            qPrintable(uscita));
        QCOMPARE(sql(QStringLiteral("SELECT max(versione) FROM numerillo.versione_schema"), db),
                 QStringLiteral("6"));
        QCOMPARE(sql(QStringLiteral("SELECT string_agg(durata_ms || ' ' || strana, ',') "
                                    "FROM numerillo.sessioni_del_bambino('%1')")
                         .arg(Bambino),
                     db, QStringLiteral("maestra_m")),
                 QStringLiteral("0 true"));
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM numerillo.prime_del_bambino('%1')")
                         .arg(Bambino),
                     db, QStringLiteral("maestra_m")),
                 QStringLiteral("1"));
        QCOMPARE(sql(QStringLiteral("SELECT string_agg(nome_classe || ':' || nome_bambino, ',') "
                                    "FROM numerillo.elenchi_pc"),
                     db, QStringLiteral("pc_m")),
                 QStringLiteral("5A:Anna"));
        QVERIFY(sql(QStringLiteral("INSERT INTO numerillo.gocce (id, sessione, bambino, "
                                   "quando_ms, tabella, fattore, valore, esatta, mezzo, "
                                   "durata_ms, prima) VALUES (gen_random_uuid(), '%1', '%2', "
                                   "(extract(epoch FROM now()) * 1000)::bigint, 2, 2, 1000001, "
                                   "true, 'mouse', 500, true)")
                        .arg(Sessione, Bambino),
                    db, QStringLiteral("pc_m"))
                    .contains(QLatin1String("nessun gioco scrive una riga")));
    }
};

QTEST_GUILESS_MAIN(TestMigrazioni)
#include "tst_migrazioni.moc"
