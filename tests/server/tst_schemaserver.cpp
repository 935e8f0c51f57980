// The school server's set-up and its roles, against a real PostgreSQL: what each role may
// and may not do, that the set-up can be run again, and that no runtime role owns anything.
#include "Connessione.h"
#include "DueClassi.h"
#include "EsitoProva.h"
#include "ServerProva.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace numerillo;
using namespace numerillo::prova;

// Puts the server's SQL set-up on trial: it starts a PostgreSQL of its own, fills two small
// classes, then tries statements as a PC, two teachers and the technician. The role checks are a
// table of rows, each naming a login, its SQL, whether it must succeed and sometimes the value it
// must give. Every row runs in a transaction that is rolled back, so all of them, and the tests
// after them, meet the same starting data. The remaining tests read the catalog for ownership and
// function settings, run the set-up file again, run the old migrations on a finished schema, and
// set up a second database. They share the one server, and the last ones count on its schema
// standing at version 6.
class TestSchemaServer : public QObject {
    Q_OBJECT

    ServerProva server;

    // Runs statements as `ruolo` over TCP with its password, inside a transaction that
    // is rolled back, and returns the first value of its first row.
    QString comeRuolo(const QString &ruolo, const QString &sql, bool *ok) {
        // One connection name per role, used again by each row with that role, which is why the
        // connection is removed at the end of every call.
        const QString nome = QStringLiteral("ruolo-") + ruolo;
        QString errore;
        *ok = false;
        if (!prova::riuscito(apriServer(nome, conninfoServer(server.conninfo(ruolo))), errore)) {
            qWarning() << errore;
            return {};
        }
        QString valore;
        {
            QSqlDatabase db = QSqlDatabase::database(nome);
            // Nothing a row writes may outlive it. The PC rows insert drops, yet the technician's
            // later row still has to count exactly 3, which holds because each insert was undone.
            db.transaction();
            // The statements share this query and the open transaction, so a later line sees what
            // an earlier one did: a child made by the first can be counted by the second. The
            // first refusal ends the loop, since PostgreSQL takes no further work in a failed
            // transaction.
            QSqlQuery q(db);
            // One statement a line, the value from the last.
            for (const QString &istruzione : sql.split(u'\n')) {
                *ok = q.exec(istruzione);
                if (!*ok)
                    break;
            }
            // An INSERT gives no row, so next() is false and the value stays empty. The rows that
            // expect no particular value rely on the flag alone.
            if (*ok && q.next())
                valore = q.value(0).toString();
            // A refused statement hands back the server's message in place of a value, and ruoli()
            // prints it when the outcome is not the one expected.
            if (!*ok)
                valore = q.lastError().databaseText();
            // The result is let go before the rollback and the close, so no active query is left
            // on the connection. Both db and q then end with this block, because Qt wants no live
            // object on a connection when it is removed by name.
            q.finish();
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
        return valore;
    }

private slots:
    // Qt Test runs this once, before the other slots. What it writes is committed, and the counts
    // expected further down are counts of these rows.
    void initTestCase() {
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        // One login in the PC group and two in the teachers' group. The second teacher is there so
        // that each one's view can be held against a class that belongs to the other.
        QVERIFY(server.creaLogin(QStringLiteral("pc_aula1"), QStringLiteral("pc-segreta"),
                                 QStringLiteral("numerillo_pc")));
        QVERIFY(server.creaLogin(QStringLiteral("maestra_a"), QStringLiteral("a-segreta"),
                                 QStringLiteral("numerillo_insegnante")));
        QVERIFY(server.creaLogin(QStringLiteral("maestro_b"), QStringLiteral("b-segreta"),
                                 QStringLiteral("numerillo_insegnante")));
        bool ok = false;
        // Class A has Anna with two drops, class B has Bruno with one, so the right counts are 2,
        // 1 and 3 in all. Each drop has a different mezzo, which lets a row tell by a word whose
        // drop it read: tastiera can come from Bruno's alone. Anna's second drop is a wrong one,
        // 18 on 3 x 5. Changing these rows means changing the expected values in ruoli_data().
        server.psql(
            sostituisci(QStringLiteral(
                "INSERT INTO numerillo.classi (id, nome) VALUES ('{A}', '3A'), ('{B}', '3B');"
                "INSERT INTO numerillo.insegnanti VALUES ('maestra_a', '{A}'), ('maestro_b', "
                "'{B}');"
                "INSERT INTO numerillo.pc VALUES ('pc_aula1', '{A}');"
                "INSERT INTO numerillo.bambini (id, nome, creato_ms) VALUES "
                "  ('{bA}', 'Anna', 1), ('{bB}', 'Bruno', 1);"
                "INSERT INTO numerillo.iscritti VALUES ('{A}', '{bA}'), ('{B}', '{bB}');"
                "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) VALUES "
                "  ('{sA}', '{bA}', 10), ('{sB}', '{bB}', 10);"
                "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, "
                "  fattore, valore, esatta, mezzo, durata_ms, prima) VALUES "
                "  (gen_random_uuid(), '{sA}', '{bA}', 11, 3, 4, 12, true, 'mouse', 900, true),"
                "  (gen_random_uuid(), '{sA}', '{bA}', 12, 3, 5, 18, false, 'tocco', 700, true),"
                "  (gen_random_uuid(), '{sB}', '{bB}', 11, 7, 7, 49, true, 'tastiera', 600, "
                "true);")),
            QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
    }

    // Each row becomes one run of ruoli(). An empty valore means that the value is not compared,
    // so a row that expects no rows at all must say "0" and not leave the column out.
    void ruoli_data() {
        QTest::addColumn<QString>("ruolo");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("consentito");
        QTest::addColumn<QString>("valore"); // the first value, when it matters

        // The id is written out instead of generated, so that sending this statement twice really
        // is the same drop twice. The conflict clause names no column, which matters for a role
        // that may insert but not read.
        const QString goccia = QStringLiteral(
            "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, fattore, "
            "valore, esatta, mezzo, durata_ms, prima) VALUES "
            "('cccccccc-0000-4000-8000-000000000001', "
            "'{sA}', '{bA}', {ora}, 2, 2, 4, true, 'mouse', 500, false) ON CONFLICT DO NOTHING");
        // Placeholders such as {A} and {bA} are replaced while the row is built, so ruoli()
        // receives finished SQL and can look at how it begins.
        const auto caso = [](const char *nome, const char *ruolo, const QString &sql,
                             bool consentito, const char *valore = "") {
            QTest::newRow(nome) << QString::fromLatin1(ruolo) << sostituisci(sql) << consentito
                                << QString::fromLatin1(valore);
        };

        // A PC adds rows, twice without harm, and reads only its own class lists.
        caso("pc inserts a child", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms) VALUES "
                            "(gen_random_uuid(), 'Nuovo', {ora})"),
             true);
        caso("pc inserts a drop", "pc_aula1", goccia, true);
        // Both inserts carry the same id in one transaction. The second meets the first and does
        // nothing, where a plain INSERT would fail on the duplicate.
        caso("pc inserts a drop twice", "pc_aula1", goccia + u'\n' + goccia, true);
        caso("pc inserts a session", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) VALUES "
                            "(gen_random_uuid(), '{bA}', {ora}) ON CONFLICT DO NOTHING"),
             true);
        caso("pc inserts a finished table", "pc_aula1",
             QStringLiteral(
                 "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, "
                 "quando_ms, tabella, tentativi, errori, esatti, decimi, durata_ms) "
                 "VALUES (gen_random_uuid(), '{sA}', '{bA}', {ora}, 3, 11, 0, 11, 100, 3000)"),
             true);
        // The PC has no UPDATE on sessions, as a later row checks, so this function is its way to
        // write the end of one.
        caso("pc closes a session once", "pc_aula1",
             QStringLiteral("SELECT numerillo.chiudi_sessione('{sA}', {ora})"), true);
        // Class 3B and Bruno exist too, so an answer of exactly "3A:Anna" shows that the view
        // keeps to the class this login is mapped to.
        caso("pc reads its class list", "pc_aula1",
             QStringLiteral("SELECT string_agg(nome_classe || ':' || nome_bambino, ',') "
                            "FROM numerillo.elenchi_pc"),
             true, "3A:Anna");
        // From here on the PC is refused. It may add drops, children, sessions and finished
        // tables, but cannot read back even the rows it has just written.
        caso("pc selects drops", "pc_aula1", QStringLiteral("SELECT count(*) FROM numerillo.gocce"),
             false);
        caso("pc selects children", "pc_aula1",
             QStringLiteral("SELECT count(*) FROM numerillo.bambini"), false);
        caso("pc selects sessions", "pc_aula1",
             QStringLiteral("SELECT count(*) FROM numerillo.sessioni"), false);
        caso("pc selects finished tables", "pc_aula1",
             QStringLiteral("SELECT count(*) FROM numerillo.tabelle_finite"), false);
        caso("pc selects classes", "pc_aula1",
             QStringLiteral("SELECT count(*) FROM numerillo.classi"), false);
        caso("pc selects the mapping", "pc_aula1",
             QStringLiteral("SELECT count(*) FROM numerillo.pc"), false);
        // Naming the column after ON CONFLICT makes PostgreSQL ask for SELECT on it, which the PC
        // does not have. Client code that sends rows from a PC must therefore keep to the bare ON
        // CONFLICT DO NOTHING.
        caso("pc names a conflict target", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms) VALUES "
                            "('{bA}', 'x', 1) ON CONFLICT (id) DO NOTHING"),
             false);
        caso("pc updates a drop", "pc_aula1",
             QStringLiteral("UPDATE numerillo.gocce SET esatta = true"), false);
        caso("pc updates a child", "pc_aula1",
             QStringLiteral("UPDATE numerillo.bambini SET nome = 'x'"), false);
        caso("pc updates a session", "pc_aula1",
             QStringLiteral("UPDATE numerillo.sessioni SET fine_ms = 1"), false);
        caso("pc deletes drops", "pc_aula1", QStringLiteral("DELETE FROM numerillo.gocce"), false);
        caso("pc deletes children", "pc_aula1", QStringLiteral("DELETE FROM numerillo.bambini"),
             false);
        caso("pc truncates drops", "pc_aula1", QStringLiteral("TRUNCATE numerillo.gocce"), false);
        caso("pc adds a class", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.classi (nome) VALUES ('x')"), false);
        // The mapping decides which lists a PC is given, so a PC able to write it could choose its
        // own class.
        caso("pc maps itself to a class", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.pc VALUES ('pc_aula1', '{B}')"), false);
        caso("pc makes a child in a class", "pc_aula1",
             QStringLiteral("SELECT numerillo.nuovo_bambino('{A}', 'x')"), false);
        caso("pc creates a table", "pc_aula1",
             QStringLiteral("CREATE TABLE numerillo.altro (x int)"), false);

        // A teacher reads and exports his own classes, and nothing of the others.
        caso("teacher reads own drops", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.gocce_della_classe('{A}')"), true, "2");
        caso("teacher reads own children", "maestra_a",
             QStringLiteral(
                 "SELECT string_agg(nome, ',') FROM numerillo.bambini_della_classe('{A}')"),
             true, "Anna");
        caso("teacher reads own sessions", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.sessioni_del_bambino('{bA}')"), true,
             "1");
        caso("teacher reads own classes", "maestra_a",
             QStringLiteral("SELECT string_agg(nome, ',') FROM numerillo.classi_mie()"), true,
             "3A");
        // Another teacher's class is not an error when read: the function answers with no rows.
        // Renaming another's child returns false, while adding a child to another's class or
        // taking one off it fails outright. The rows below hold these three behaviours apart, and
        // a change to the functions must keep them.
        caso("other class's drops invisible", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.gocce_della_classe('{B}')"), true, "0");
        caso("other class's child invisible", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.prime_del_bambino('{bB}')"), true, "0");
        // The teacher has no direct way into the tables, not even for her own class. What she
        // reads comes through the functions, which choose the rows for her.
        caso("teacher's own tables unreadable", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.gocce"), false);
        caso("other teacher sees his own", "maestro_b",
             QStringLiteral(
                 "SELECT string_agg(g.mezzo, ',') FROM numerillo.gocce_della_classe('{B}') g"),
             true, "tastiera");
        // COPY writes one line per row, and ORDER BY fixes their order, so the two drops of 3A
        // come out as mouse, then tocco. This row goes through psql in ruoli().
        caso("teacher exports with COPY", "maestra_a",
             QStringLiteral(
                 "COPY (SELECT mezzo FROM numerillo.gocce_della_classe('{A}') ORDER BY mezzo) "
                 "TO STDOUT"),
             true, "mouse\ntocco");
        // The value is "true" because Qt's driver gives a boolean and QVariant spells it so; psql
        // would print "t". A row moved from one way to the other needs its value changed.
        caso("teacher renames own child", "maestra_a",
             QStringLiteral("SELECT numerillo.rinomina_bambino('{bA}', 'Annina')"), true, "true");
        caso("teacher renames other child", "maestra_a",
             QStringLiteral("SELECT numerillo.rinomina_bambino('{bB}', 'x')"), true, "false");
        caso("teacher renames own class", "maestra_a",
             QStringLiteral("SELECT numerillo.rinomina_classe('{A}', '3A bis')"), true, "true");
        // Two statements, one a line: the count comes from the second, which sees Ciro because the
        // first is still in the same transaction.
        caso("teacher makes a child in own class", "maestra_a",
             QStringLiteral(
                 "SELECT numerillo.nuovo_bambino('{A}', 'Ciro')\n"
                 "SELECT count(*) FROM numerillo.bambini_della_classe('{A}') WHERE nome = 'Ciro'"),
             true, "1");
        caso("teacher makes a child in other class", "maestra_a",
             QStringLiteral("SELECT numerillo.nuovo_bambino('{B}', 'x')"), false);
        // Finding 4A among her classes shows that making a class also ties it to the teacher who
        // made it, without which she could not see it.
        caso("teacher makes a class of his own", "maestra_a",
             QStringLiteral("SELECT numerillo.nuova_classe('4A')\n"
                            "SELECT count(*) FROM numerillo.classi_mie() WHERE nome = '4A'"),
             true, "1");
        // Anna is the one child of 3A, so the class is empty afterwards. The 0 also depends on
        // Ciro having been rolled back with his own row; had he stayed, the count would be 1.
        caso("teacher takes a child off own class", "maestra_a",
             QStringLiteral("SELECT numerillo.togli_dalla_classe('{A}', '{bA}')\n"
                            "SELECT count(*) FROM numerillo.bambini_della_classe('{A}')"),
             true, "0");
        caso("teacher takes a child off other class", "maestra_a",
             QStringLiteral("SELECT numerillo.togli_dalla_classe('{B}', '{bB}')"), false);
        // Taking a child off a class is allowed through the function and refused on the table,
        // even for her own class.
        caso("teacher deletes from iscritti herself", "maestra_a",
             QStringLiteral("DELETE FROM numerillo.iscritti WHERE classe = '{A}'"), false);
        caso("teacher inserts a drop", "maestra_a", goccia, false);
        caso("teacher updates a drop", "maestra_a",
             QStringLiteral("UPDATE numerillo.gocce SET esatta = true"), false);
        caso("teacher deletes drops", "maestra_a", QStringLiteral("DELETE FROM numerillo.gocce"),
             false);
        caso("teacher deletes a child", "maestra_a",
             QStringLiteral("DELETE FROM numerillo.bambini"), false);
        // In the set-up rows this table is what ties a login to its class, so writing it would let
        // a teacher give herself 3B. The technician's row at the end inserts the very same pair
        // and is allowed.
        caso("teacher maps himself to another class", "maestra_a",
             QStringLiteral("INSERT INTO numerillo.insegnanti VALUES ('maestra_a', '{B}')"), false);
        caso("teacher enrols a child in own class", "maestra_a",
             QStringLiteral("INSERT INTO numerillo.iscritti VALUES ('{A}', '{bB}')"), false);
        caso("teacher reads the PC lists", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.elenchi_pc"), false);
        caso("teacher closes a session", "maestra_a",
             QStringLiteral("SELECT numerillo.chiudi_sessione('{sA}', {ora})"), false);
        // Switching row security off takes ownership of the table, so this fails as long as no
        // teacher belongs to the owning group.
        caso("teacher alters a table", "maestra_a",
             QStringLiteral("ALTER TABLE numerillo.gocce DISABLE ROW LEVEL SECURITY"), false);

        // The technician's login owns the schema through its group.
        caso("technician reads every drop", "tecnico",
             QStringLiteral("SELECT count(*) FROM numerillo.gocce"), true, "3");
        caso("technician maps a teacher", "tecnico",
             QStringLiteral("INSERT INTO numerillo.insegnanti VALUES ('maestra_a', '{B}')"), true);
    }

    // Runs one row by one of two ways, psql or a connection as the role, and judges both alike:
    // first whether the statement went through, then the value if the row gives one.
    void ruoli() {
        QFETCH(QString, ruolo);
        QFETCH(QString, sql);
        QFETCH(bool, consentito);
        QFETCH(QString, valore);
        // The technician's login has no password here, and Qt's driver does not speak COPY:
        // those go through psql over the socket, where the same policies hold.
        if (ruolo == QLatin1String("tecnico") || sql.startsWith(QLatin1String("COPY"))) {
            // The transaction is written into the text here, since comeRuolo() is not there to
            // open and undo it. Without the ROLLBACK the technician's mapping of maestra_a to 3B
            // would stay, and her rows would no longer describe a teacher of one class.
            bool ok = false;
            const QString letto = server.psql(
                QStringLiteral("BEGIN; ") + sql + QStringLiteral("; ROLLBACK;"), ruolo, &ok);
            QCOMPARE(ok, consentito);
            if (!valore.isEmpty())
                QCOMPARE(letto, valore);
            return;
        }
        bool ok = false;
        const QString letto = comeRuolo(ruolo, sql, &ok);
        // The text read is shown on a mismatch: the database's message if an allowed statement was
        // refused, or the value obtained if a forbidden one went through.
        QVERIFY2(ok == consentito, qPrintable(letto));
        if (!valore.isEmpty())
            QCOMPARE(letto, valore);
    }

    // Ownership in PostgreSQL brings rights that no GRANT shows, so it is checked apart from the
    // rows above. The first query counts the relations of the schema, views and indexes included,
    // whose owner is not the technician's group; it must find none.
    void nessunRuoloDiLavoroPossiedeNulla() {
        bool ok = false;
        QCOMPARE(
            server.psql(
                QStringLiteral(
                    "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                    "WHERE n.nspname = 'numerillo' AND pg_get_userbyid(c.relowner) <> "
                    "'numerillo_tecnico'"),
                QStringLiteral("tecnico"), &ok),
            QStringLiteral("0"));
        QVERIFY(ok);
        // Five booleans follow each name without separators: superuser, may create roles, may
        // create databases, may log in, member of numerillo_tecnico. So "falsefalsefalsetruefalse"
        // is a login with no other power, and the groups cannot log in at all. The technician's
        // group ends in true because a role counts as a member of itself.
        QCOMPARE(
            server.psql(QStringLiteral(
                            "SELECT string_agg(rolname || ':' || rolsuper || rolcreaterole || "
                            "rolcreatedb || "
                            "rolcanlogin || pg_has_role(oid, 'numerillo_tecnico', 'MEMBER'), ',' "
                            "ORDER BY rolname) "
                            "FROM pg_roles WHERE rolname IN ('numerillo_tecnico', 'numerillo_pc', "
                            "'numerillo_insegnante', 'pc_aula1', 'maestra_a')"),
                        QStringLiteral("tecnico"), &ok),
            QStringLiteral("maestra_a:falsefalsefalsetruefalse,"
                           "numerillo_insegnante:falsefalsefalsefalsefalse,"
                           "numerillo_pc:falsefalsefalsefalsefalse,"
                           "numerillo_tecnico:falsefalsefalsefalsetrue,"
                           "pc_aula1:falsefalsefalsetruefalse"));
        // The schema has an owner of its own, separate from the owners of the relations in it, so
        // it is asked for separately.
        QCOMPARE(server.psql(QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace "
                                            "WHERE nspname = 'numerillo'"),
                             QStringLiteral("tecnico"), &ok),
                 QStringLiteral("numerillo_tecnico"));
    }

    // A function that runs with the owner's rights must never find a caller's temporary
    // table or function before its own: pg_temp comes last in its search_path (it comes
    // first when not named at all).
    void funzioniDelProprietarioSenzaTemporaneePrima() {
        // The query lists the offenders, so the expected answer is an empty text and a failure
        // names the functions to mend. A setting of "search_path=numerillo, pg_temp" passes, while
        // "search_path=pg_temp, numerillo" is listed. A function with no settings is listed too:
        // unnest of a null array gives no rows, so NOT EXISTS holds.
        bool ok = false;
        const QString fuoriPosto = server.psql(
            QStringLiteral("SELECT coalesce(string_agg(p.oid::regprocedure::text, ', '), '') "
                           "FROM pg_proc p WHERE p.pronamespace = 'numerillo'::regnamespace "
                           "AND p.prosecdef AND NOT EXISTS (SELECT FROM unnest(p.proconfig) c "
                           "WHERE c ~ '^search_path=(.*,\\s*)?pg_temp$')"),
            QStringLiteral("tecnico"), &ok);
        QVERIFY2(ok, qPrintable(fuoriPosto));
        QCOMPARE(fuoriPosto, QString());
    }

    // Takes a fingerprint of the rules, runs the whole set-up file again on the same database and
    // takes it again. The drops are counted separately, because the fingerprint holds only sums
    // made from them.
    void impostazioneRipetutaNonCambiaNulla() {
        const QString prima = server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce"),
                                          QStringLiteral("tecnico"));
        // The schema's rules as the catalog holds them: policies, functions and their
        // settings, privileges on tables, the database and public, triggers, the sums.
        const QString impronta = QStringLiteral(
            "SELECT md5(string_agg(x, '|' ORDER BY x)) FROM ("
            "SELECT format('%s %s %s %s', polrelid::regclass, polname, "
            "  pg_get_expr(polqual, polrelid), pg_get_expr(polwithcheck, polrelid)) AS x "
            "  FROM pg_policy "
            "UNION ALL SELECT format('%s %s %s %s', p.oid::regprocedure, p.prosrc, p.proconfig, "
            "  p.proacl) FROM pg_proc p WHERE p.pronamespace = 'numerillo'::regnamespace "
            "UNION ALL SELECT format('%s %s', c.oid::regclass, c.relacl) FROM pg_class c "
            "  WHERE c.relnamespace = 'numerillo'::regnamespace "
            "UNION ALL SELECT format('%s %s', attrelid::regclass, attacl) FROM pg_attribute "
            "  WHERE attacl IS NOT NULL "
            "UNION ALL SELECT format('%s', datacl) FROM pg_database "
            "  WHERE datname = current_database() "
            "UNION ALL SELECT format('%s', nspacl) FROM pg_namespace WHERE nspname = 'public' "
            "UNION ALL SELECT format('%s %s', tgrelid::regclass, tgname) FROM pg_trigger "
            "  WHERE NOT tgisinternal "
            "UNION ALL SELECT format('%s %s %s %s %s', bambino, tabella, valore, prove, giuste) "
            "  FROM numerillo.prime_per_prodotto "
            "UNION ALL SELECT format('%s %s', ruolo, classe) FROM numerillo.insegnanti) t");
        // The pieces are sorted before they are joined, so the order in which the catalog returns
        // them cannot change the sum. format() writes a null as nothing, so an object with no
        // privileges set still has its line.
        const QString improntaPrima = server.psql(impronta, QStringLiteral("tecnico"));
        // An MD5 in hex has 32 characters. Without this check a query that failed both times could
        // give the same text twice and pass for an unchanged schema.
        QCOMPARE(improntaPrima.size(), 32);
        QString uscita;
        QVERIFY2(server.psqlFile(
                     ServerProva::cartellaSql() + QStringLiteral("/numerillo-server.sql"), &uscita),
                 qPrintable(uscita));
        QVERIFY2(uscita.contains(QStringLiteral("versione 6")), qPrintable(uscita));
        // Each version appears once: a second run that recorded its steps again would show
        // repeated numbers here.
        QCOMPARE(server.psql(QStringLiteral("SELECT string_agg(versione::text, ',' "
                                            "ORDER BY versione) FROM numerillo.versione_schema"),
                             QStringLiteral("tecnico")),
                 QStringLiteral("1,2,3,4,5,6"));
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce"),
                             QStringLiteral("tecnico")),
                 prima);
        // The same query on the same data, so a policy, function body, privilege or trigger that
        // the second run left different shows up as another sum.
        QCOMPARE(server.psql(impronta, QStringLiteral("tecnico")), improntaPrima);
    }

    // Apart from the first, each migration asks for the version just before its own: file 4 wants
    // 3, finds 6 and stops. The first has none to ask for and says that the schema is already
    // there. The messages are matched as parts of psql's output, so rewording them in the SQL
    // files means changing them here.
    void migrazioneGiaFattaRifiutata_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("1") << "/migrazione-1.sql"
                           << "già alla versione 1";
        QTest::newRow("2") << "/migrazione-2.sql"
                           << "vuole lo schema del server alla versione 1";
        QTest::newRow("3") << "/migrazione-3.sql"
                           << "vuole lo schema del server alla versione 2";
        QTest::newRow("4") << "/migrazione-4.sql"
                           << "vuole lo schema del server alla versione 3";
        QTest::newRow("5") << "/migrazione-5.sql"
                           << "vuole lo schema del server alla versione 4";
        QTest::newRow("6") << "/migrazione-6.sql"
                           << "vuole lo schema del server alla versione 5";
    }
    void migrazioneGiaFattaRifiutata() {
        QFETCH(QString, file);
        QFETCH(QString, messaggio);
        QString uscita;
        // The file has to fail as a whole, and with the expected reason: any other error would
        // also give false, which is why the message is checked next.
        QVERIFY(!server.psqlFile(ServerProva::cartellaSql() + file, &uscita));
        QVERIFY2(uscita.contains(messaggio), qPrintable(uscita));
        bool ok = false;
        // Still six rows, so the refused file recorded no version before it stopped.
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.versione_schema"),
                             QStringLiteral("tecnico"), &ok),
                 QStringLiteral("6"));
    }

    // Roles belong to the whole cluster and a schema to one database. The set-up must therefore
    // accept groups that it finds already made and still build everything else from nothing.
    void impostazioneInUnAltroDatabase() {
        // The groups already exist in the cluster: a second school database still sets up.
        bool ok = false;
        // Run as postgres from the database of that name, since the new one does not exist yet.
        // With tecnico as its owner, the set-up can then run under the technician's own login.
        server.psql(QStringLiteral("CREATE DATABASE altra OWNER tecnico"),
                    QStringLiteral("postgres"), &ok, QStringLiteral("postgres"));
        QVERIFY(ok);
        QString uscita;
        QVERIFY2(
            server.psqlFile(ServerProva::cartellaSql() + QStringLiteral("/numerillo-server.sql"),
                            &uscita, QStringLiteral("tecnico"), QStringLiteral("altra")),
            qPrintable(uscita));
        QCOMPARE(server.psql(QStringLiteral("SELECT max(versione) FROM numerillo.versione_schema"),
                             QStringLiteral("tecnico"), &ok, QStringLiteral("altra")),
                 QStringLiteral("6"));
    }
};

// No window is needed, so the main function makes a QCoreApplication and the test runs without a
// display. The moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestSchemaServer)
#include "tst_schemaserver.moc"
