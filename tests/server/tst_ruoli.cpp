// The school server's role table (README, "A school server"), row by row against a real
// PostgreSQL: each group, and a login in none, on every table, view and function of schema
// numerillo, allowed or refused; then what a PC's or a teacher's login gets by trying its
// own temporary tables, functions and operators under the owner's functions, and what a
// login made again under a dropped one's name inherits.
#include "Connessione.h"
#include "DueClassi.h"
#include "EsitoProva.h"
#include "ServerProva.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <functional>

using namespace numerillo::prova;

namespace {

// A finished table as the PC's outbox sends it.
QString finita(const QString &id, const QString &sessione, const QString &bambino) {
    return QStringLiteral("INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, "
                          "quando_ms, tabella, tentativi, errori, esatti, decimi, durata_ms) "
                          "VALUES ('%1', '%2', '%3', 1767225640000, 7, 11, 0, 11, 100, 9000) "
                          "ON CONFLICT DO NOTHING")
        .arg(id, sessione, bambino);
}

// A finished review board's mark, as the outbox sends it after its row.
QString ripasso(const QString &id) {
    // The conflict clause covers a repeated id and nothing else: a mark that a policy refuses
    // still fails with it, as ripassoDellaMaestra() checks by sending the statement with and
    // without the clause. The arrival column is left out because a PC that fills it in is refused.
    return QStringLiteral("INSERT INTO numerillo.ripassi_finiti (id) VALUES ('%1') "
                          "ON CONFLICT DO NOTHING")
        .arg(id);
}

// A drop as the PC's outbox sends it.
QString goccia(const QString &id, const QString &sessione, const QString &bambino) {
    return QStringLiteral("INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, "
                          "tabella, fattore, valore, esatta, mezzo, durata_ms, prima) VALUES "
                          "('%1', '%2', '%3', 1767225620000, 2, 2, 4, true, 'mouse', 500, true) "
                          "ON CONFLICT DO NOTHING")
        .arg(id, sessione, bambino);
}

QString sessione(const QString &id, const QString &bambino) {
    return QStringLiteral("INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) "
                          "VALUES ('%1', '%2', 1767225600000, NULL) ON CONFLICT DO NOTHING")
        .arg(id, bambino);
}

// The role table: for each object, what each login may do. Anything not listed is refused.
struct Riga {
    // This text is pasted after "numerillo." in the SQL and also names the test row. An opening
    // bracket in it marks a function, so functions carry their arguments here, with the id marks
    // that come() replaces later. The letters beside it only take refusal rows away: giving a
    // login a letter removes the generated check, and a caso() row has to show what the permission
    // really allows.
    const char *oggetto;
    const char *pc;         // numerillo_pc
    const char *insegnante; // numerillo_insegnante
};
// S select, I insert, U update, D delete, T truncate, X execute. No login of the game may
// lock a table or view (L, in SHARE mode): held, it would stall every class's PCs.
const Riga Tabella[] = {
    {"classi", "", ""},
    {"insegnanti", "", ""},
    {"pc", "", ""},
    {"bambini", "I", ""},
    {"iscritti", "", ""},
    {"sessioni", "I", ""},
    {"gocce", "I", ""},
    {"tabelle_finite", "I", ""},
    {"prime_per_prodotto", "", ""},
    {"sbagliate_per_prodotto", "", ""},
    {"limiti", "", ""},
    {"quote", "", ""},
    {"versione_schema", "", ""},
    {"cancellati", "", ""},
    {"potatura", "", ""},
    {"sessioni_cancellate", "", ""},
    {"ripasso_bambini", "", ""},
    {"ripassi_finiti", "I", ""},
    {"tolti", "", ""},
    {"elenchi_pc", "S", ""},
    {"chiudi_sessione('{sA}', 1)", "X", ""},
    {"righe_inviate()", "X", ""},
    {"puo_inviare('{bA}', NULL)", "X", ""},
    {"chi()", "X", "X"},
    {"nuova_classe('x')", "", "X"},
    {"nuovo_bambino('{A}', 'x')", "", "X"},
    {"cancella_bambino('{bA}')", "", "X"},
    {"imposta_ripasso('{bA}', true)", "", "X"},
    {"tabella_inviata('{tA}')", "X", ""},
    {"cancella_prima_di('2000-01-01')", "", ""},
    {"tecnico()", "", ""},
    {"segna_mittente()", "", ""},
    {"ruolo_per_nome()", "", ""},
    {"conta_gocce_aggiunte()", "", ""},
    {"conta_gocce_tolte()", "", ""},
    {"segna_ripasso()", "", ""},
    {"togli_dalla_classe('{A}', '{bA}')", "", "X"},
    {"pc_della_classe('{A}')", "", "X"},
    {"finisce_giornata('{bA}', NULL)", "", ""},
    {"segna_tolto()", "", ""},
    {"elenchi_del_pc()", "X", ""},
    {"classi_mie()", "", "X"},
    {"bambini_della_classe('{A}')", "", "X"},
    {"prime_della_classe('{A}')", "", "X"},
    {"sbagliate_della_classe('{A}')", "", "X"},
    {"gocce_della_classe('{A}')", "", "X"},
    {"tabelle_della_classe('{A}')", "", "X"},
    {"bambino_mio('{bA}')", "", "X"},
    {"prime_del_bambino('{bA}')", "", "X"},
    {"sbagliate_del_bambino('{bA}')", "", "X"},
    {"tabelle_del_bambino('{bA}')", "", "X"},
    {"prime_gocce_del_bambino('{bA}')", "", "X"},
    {"sessioni_del_bambino('{bA}')", "", "X"},
    {"ripasso_del_bambino('{bA}')", "", "X"},
    {"rinomina_classe('{A}', 'x')", "", "X"},
    {"rinomina_bambino('{bA}', 'x')", "", "X"},
    {"classe_mia('{A}')", "", ""},
    {"ora_possibile(0)", "", ""},
    {"giorno_di(0)", "", ""},
    {"verifica_riga()", "", ""},
    {"conta_quota()", "", ""},
    {"ferma_sessioni()", "", ""},
};

// A column each table has, for an UPDATE that changes nothing.
QString colonna(const QString &tabella) {
    if (tabella == QLatin1String("versione_schema"))
        return QStringLiteral("versione");
    if (tabella == QLatin1String("potatura"))
        return QStringLiteral("prima_di_ms");
    if (tabella == QLatin1String("sessioni_cancellate"))
        return QStringLiteral("sessione");
    if (tabella == QLatin1String("insegnanti") || tabella == QLatin1String("pc"))
        return QStringLiteral("classe");
    if (tabella == QLatin1String("limiti"))
        return QStringLiteral("dal");
    if (tabella == QLatin1String("quote"))
        return QStringLiteral("righe");
    if (tabella == QLatin1String("iscritti") || tabella == QLatin1String("cancellati") ||
        tabella == QLatin1String("tolti") || tabella == QLatin1String("ripasso_bambini") ||
        tabella.endsWith(QLatin1String("per_prodotto")))
        return QStringLiteral("bambino");
    return QStringLiteral("id");
}

// What a refusal says: a missing privilege, a policy, or the server's own check.
bool rifiuto(const QString &uscita) {
    // Telling a refusal from any other error keeps the negative cases honest: a misspelt table or
    // a syntax error also makes psql fail, but matches none of these texts, so the case fails
    // instead of passing. The first three are PostgreSQL's own English messages, so the match
    // needs a server that reports in English. The check constraint is what stops names past 40
    // letters.
    return uscita.contains(QLatin1String("permission denied")) ||
           uscita.contains(QLatin1String("row-level security policy")) ||
           uscita.contains(QLatin1String("violates check constraint")) ||
           uscita.contains(QLatin1String("Numerillo:"));
}

// An attack that needs more than one login or connection: what it got, empty when nothing.
using Attacco = std::function<QString()>;

} // namespace

// QTest keeps the data of a row as meta-type values, so addColumn<Attacco>() and QFETCH need the
// type declared. The macro specialises a template of Qt's and must stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Attacco)

class TestRuoli : public QObject {
    Q_OBJECT

    ServerProva server;

    // Runs `sql` (one statement a line) as `login` in a transaction that is rolled back;
    // returns the last line printed.
    QString come(const QString &login, QString sql, bool *ok) {
        // A newline ends a statement here, so "SELECT a\nSELECT b" becomes BEGIN; SELECT a; SELECT
        // b; ROLLBACK;. A statement must therefore stay on one line, while semicolons inside a $$
        // body are left as they are. The rollback lets the cases of ruoli() run in any order among
        // themselves, all starting from what initTestCase() stored.
        sql.replace(u'\n', QStringLiteral(";\n"));
        const QString uscita = server.psql(QStringLiteral("BEGIN;\n") + sostituisci(sql) +
                                               QStringLiteral(";\nROLLBACK;"),
                                           login, ok);
        // On success the last line is the value of the last SELECT, which holds as long as psql
        // prints no command tags: with them the last line would be ROLLBACK. On failure the whole
        // output goes back, because rifiuto() has to find the error text wherever it stands.
        return *ok ? uscita.section(u'\n', -1) : uscita;
    }

    // The same, kept.
    QString tieni(const QString &login, const QString &sql) {
        // The statements are committed, and the caller separates them with semicolons, since
        // newlines are not turned into them here as in come(). An empty result stands for failure,
        // but a successful INSERT prints nothing either. That is why callers that only write end
        // with SELECT 'ok' and check that the result is not empty.
        bool ok = false;
        const QString uscita = server.psql(sostituisci(sql), login, &ok);
        if (!ok)
            qWarning() << login << sql << uscita;
        return ok ? uscita : QString();
    }

    // QVERIFY returns from this helper only, not from initTestCase(). A login that cannot be made
    // marks the test as failed, but the setup goes on to its next statement.
    void login(const char *nome, const char *gruppo) {
        QVERIFY(server.creaLogin(QString::fromLatin1(nome), QStringLiteral("segreta"),
                                 QString::fromLatin1(gruppo)));
    }

    // Opens a connection named `nome` as the game opens its own, for `login`.
    bool apri(const QString &nome, const char *login, QString *errore) {
        return numerillo::prova::riuscito(
            numerillo::apriServer(
                nome, numerillo::conninfoServer(server.conninfo(QString::fromLatin1(login)))),
            *errore);
    }
    static void chiudi(const QString &nome) {
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
    }

    // An empty `valore` means that the output is not compared, so a case that expects a value must
    // end with a SELECT that prints something. The fields are streamed in the order of the columns
    // in ruoli_data(): login, sql, consentito, valore.
    void caso(const char *nome, const char *login, const QString &sql, bool consentito,
              const char *valore = "") {
        QTest::newRow(nome) << QString::fromLatin1(login) << sql << consentito
                            << QString::fromLatin1(valore);
    }

private slots:
    void initTestCase() {
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        login("pc_aula1", "numerillo_pc");
        login("pc_aula2", "numerillo_pc");
        login("maestra_a", "numerillo_insegnante");
        login("maestro_b", "numerillo_insegnante");
        login("utente", "numerillo_pc"); // then taken out: in no group of the game's
        QVERIFY(server.creaLogin(QStringLiteral("pc_limite"), QStringLiteral("segreta"),
                                 QStringLiteral("numerillo_pc"), 3));
        // Logins the technician granted temporary tables by mistake.
        login("pc_temp", "numerillo_pc");
        login("maestra_temp", "numerillo_insegnante");
        bool ok = false;
        server.psql(QStringLiteral("REVOKE numerillo_pc FROM utente;"
                                   "GRANT TEMPORARY ON DATABASE numerillo TO pc_temp, "
                                   "maestra_temp"),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        QVERIFY(!tieni(QStringLiteral("tecnico"),
                       QStringLiteral(
                           "INSERT INTO numerillo.classi (id, nome) VALUES ('{A}', '3A'), "
                           "('{B}', '3B');"
                           "INSERT INTO numerillo.insegnanti (ruolo, classe) VALUES "
                           "('maestra_a', '{A}'), ('maestro_b', '{B}'), ('maestra_temp', '{A}');"
                           "INSERT INTO numerillo.pc (ruolo, classe) VALUES ('pc_aula1', '{A}'), "
                           "('pc_aula2', '{B}'), ('pc_temp', '{A}'), ('pc_limite', '{A}');"
                           "INSERT INTO numerillo.bambini (id, nome, creato_ms) VALUES "
                           "('{bA}', 'Anna', 1), ('{bB}', 'Bruno', 1);"
                           "INSERT INTO numerillo.iscritti VALUES ('{A}', '{bA}'), ('{B}', "
                           "'{bB}');"
                           "SELECT 'ok'"))
                     .isEmpty());
        // Functions the technician adds later, as his login and as the owning group.
        QVERIFY(!tieni(QStringLiteral("tecnico"),
                       QStringLiteral("CREATE FUNCTION numerillo.aggiunta_dopo() RETURNS int "
                                      "LANGUAGE sql AS 'SELECT 1';"
                                      "SET ROLE numerillo_tecnico;"
                                      "CREATE FUNCTION numerillo.aggiunta_dal_gruppo() RETURNS "
                                      "int LANGUAGE sql AS 'SELECT 1';"
                                      "SELECT 'ok'"))
                     .isEmpty());
        // Each PC sends its own rows; the first also a child of its own, in no class.
        QVERIFY(!tieni(QStringLiteral("pc_aula1"),
                       sessione(SessioneA, BambinoA) + u';' + goccia(GocciaA, SessioneA, BambinoA) +
                           QStringLiteral(
                               ";INSERT INTO numerillo.bambini (id, nome, creato_ms, "
                               "predefinito) VALUES ('{bP}', 'Senza nome', 1767225600000, true);"
                               "SELECT 'ok'"))
                     .isEmpty());
        QVERIFY(!tieni(QStringLiteral("pc_aula2"),
                       sessione(SessioneB, BambinoB) + u';' +
                           goccia(QStringLiteral("bbbbbbbb-0000-4000-8000-0000000000d1"), SessioneB,
                                  BambinoB) +
                           QStringLiteral(";SELECT 'ok'"))
                     .isEmpty());
        // Logins dropped with their classes still mapped, and made again under the same name.
        for (const char *gruppo : {"numerillo_insegnante", "numerillo_pc"}) {
            const QString nome = QLatin1String(gruppo) == QLatin1String("numerillo_pc")
                                     ? QStringLiteral("pc_riusato")
                                     : QStringLiteral("maestra_riusata");
            QVERIFY(server.creaLogin(nome, QStringLiteral("vecchia"), QString::fromLatin1(gruppo)));
            const QString tabella = QLatin1String(gruppo) == QLatin1String("numerillo_pc")
                                        ? QStringLiteral("pc")
                                        : QStringLiteral("insegnanti");
            QVERIFY(!tieni(QStringLiteral("tecnico"),
                           QStringLiteral("INSERT INTO numerillo.%1 (ruolo, classe) VALUES "
                                          "('%2', '{A}'), ('%2', '{B}');"
                                          "DROP ROLE %2; SELECT 'ok'")
                               .arg(tabella, nome))
                         .isEmpty());
            QVERIFY(server.creaLogin(nome, QStringLiteral("nuova"), QString::fromLatin1(gruppo)));
        }
    }

    void ruoli_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("consentito");
        QTest::addColumn<QString>("valore"); // the last value printed, when it matters

        // Every cell the table refuses, for each login.
        const struct {
            const char *login;
            const char *Riga::*colonna;
        } logins[] = {
            {"pc_aula1", &Riga::pc}, {"maestra_a", &Riga::insegnante}, {"utente", nullptr}};
        for (const Riga &riga : Tabella) {
            const QString oggetto = QString::fromLatin1(riga.oggetto);
            const bool funzione = oggetto.contains(u'(');
            for (const auto &l : logins) {
                const QString concessi =
                    l.colonna ? QString::fromLatin1(riga.*(l.colonna)) : QString();
                const auto rifiutato = [&](char op, const QString &sql) {
                    if (concessi.contains(QLatin1Char(op)))
                        return;
                    const QByteArray nome = QStringLiteral("%1 %2 %3 refused")
                                                .arg(l.login)
                                                .arg(op)
                                                .arg(oggetto)
                                                .toUtf8();
                    QTest::newRow(nome.constData())
                        << QString::fromLatin1(l.login) << sql << false << QString();
                };
                if (funzione) {
                    rifiutato('X', QStringLiteral("SELECT numerillo.") + oggetto);
                    continue;
                }
                const QString t = QStringLiteral("numerillo.") + oggetto;
                rifiutato('S', QStringLiteral("SELECT count(*) FROM ") + t);
                rifiutato('L', QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(t));
                if (oggetto == QLatin1String("elenchi_pc"))
                    continue; // a view: only read
                rifiutato('I', QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t));
                rifiutato('U', QStringLiteral("UPDATE %1 SET %2 = %2").arg(t, colonna(oggetto)));
                rifiutato('D', QStringLiteral("DELETE FROM ") + t);
                rifiutato('T', QStringLiteral("TRUNCATE ") + t);
            }
        }

        // Nobody of the game's makes objects: no temporary tables, nothing in public or in
        // the game's schema, no schema of its own.
        for (const char *l : {"pc_aula1", "maestra_a", "utente"}) {
            const auto nome = [&](const char *cosa) {
                return QStringLiteral("%1 %2 refused").arg(QLatin1String(l), QLatin1String(cosa));
            };
            QTest::newRow(qPrintable(nome("TEMP")))
                << QString::fromLatin1(l) << QStringLiteral("CREATE TEMP TABLE sessioni (x int)")
                << false << QString();
            QTest::newRow(qPrintable(nome("CREATE in public")))
                << QString::fromLatin1(l)
                << QStringLiteral("CREATE FUNCTION public.gen_random_uuid() RETURNS uuid "
                                  "LANGUAGE sql AS 'SELECT NULL::uuid'")
                << false << QString();
            QTest::newRow(qPrintable(nome("CREATE in numerillo")))
                << QString::fromLatin1(l) << QStringLiteral("CREATE TABLE numerillo.x (x int)")
                << false << QString();
            QTest::newRow(qPrintable(nome("CREATE SCHEMA")))
                << QString::fromLatin1(l) << QStringLiteral("CREATE SCHEMA mio") << false
                << QString();
        }

        // What the table allows, and how far.
        caso("pc inserts a child of its own", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
                            "VALUES (gen_random_uuid(), 'Nuovo', {ora}, false)\n"
                            "SELECT count(*) FROM numerillo.righe_inviate() "
                            "WHERE tabella = 'bambini' AND righe = 2"),
             true, "1");
        caso("pc sends a child again", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
                            "VALUES ('{bP}', 'Senza nome', 1, true) ON CONFLICT DO NOTHING"),
             true);
        caso("pc sends a child of its class it got from the lists", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
                            "VALUES ('{bA}', 'Anna', 1, false) ON CONFLICT DO NOTHING"),
             true);
        caso("pc sends another class's child's id", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
                            "VALUES ('{bB}', 'x', 1, false) ON CONFLICT DO NOTHING"),
             true);
        caso("pc inserts a session of its class's child", "pc_aula1",
             sessione(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c2"), BambinoA), true);
        caso("pc inserts a session of its own child", "pc_aula1",
             sessione(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c3"), BambinoPc), true);
        caso("pc inserts a session of another class's child", "pc_aula1",
             sessione(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c4"), BambinoB), false);

        // Ripasso: the switch is the teacher's, for the children of her own classes.
        caso("teacher turns Ripasso on for her class's child", "maestra_a",
             QStringLiteral(
                 "SELECT numerillo.imposta_ripasso('{bA}', true)\n"
                 "SELECT count(*) FROM numerillo.bambini_della_classe('{A}') WHERE ripasso"),
             true, "1");
        caso("teacher turns Ripasso on for another class's child", "maestro_b",
             QStringLiteral("SELECT numerillo.imposta_ripasso('{bA}', true)"), false);
        caso("teacher writes the switch's table herself", "maestra_a",
             QStringLiteral("INSERT INTO numerillo.ripasso_bambini (bambino) VALUES ('{bA}')"),
             false);
        caso("pc turns Ripasso on through the teacher's function", "pc_aula1",
             QStringLiteral("SELECT numerillo.imposta_ripasso('{bA}', true)"), false);
        caso("pc inserts the switch of its class's child", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.ripasso_bambini (bambino) VALUES ('{bA}')"),
             false);
        caso("pc updates the switch", "pc_aula1",
             QStringLiteral("UPDATE numerillo.ripasso_bambini SET bambino = '{bA}'"), false);
        caso("pc turns a switch off", "pc_aula1",
             QStringLiteral("DELETE FROM numerillo.ripasso_bambini WHERE bambino = '{bA}'"), false);
        // A finished review board's mark: only for a board the PC sent itself.
        caso("pc marks its own finished board, twice", "pc_aula1",
             finita(FinitaA, SessioneA, BambinoA) + QStringLiteral("\n") + ripasso(FinitaA) +
                 QStringLiteral("\n") + ripasso(FinitaA) +
                 QStringLiteral("\nSELECT numerillo.tabella_inviata('{tA}')"),
             true, "t");
        caso("pc marks a board the server does not have", "pc_aula1",
             ripasso(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000e9")) +
                 QStringLiteral("\nSELECT 'passato'"),
             true, "passato");
        caso("pc marks with an arrival of its own", "pc_aula1",
             finita(FinitaA, SessioneA, BambinoA) +
                 QStringLiteral("\nINSERT INTO numerillo.ripassi_finiti (id, arrivato) "
                                "VALUES ('{tA}', now())"),
             false);
        caso("teacher marks a board", "maestra_a", ripasso(FinitaA), false);
        caso("pc inserts a session of another PC's child", "pc_aula2",
             sessione(QStringLiteral("bbbbbbbb-0000-4000-8000-0000000000c4"), BambinoPc), false);
        caso("pc sends its session again", "pc_aula1", sessione(SessioneA, BambinoA), true);
        caso("pc sends another PC's session's id", "pc_aula2", sessione(SessioneA, BambinoA), true);
        caso("pc inserts a drop", "pc_aula1",
             goccia(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000d2"), SessioneA, BambinoA) +
                 QStringLiteral("\nSELECT righe FROM numerillo.righe_inviate() "
                                "WHERE tabella = 'gocce'"),
             true, "2");
        caso("pc sends its drop again", "pc_aula1",
             goccia(GocciaA, SessioneA, BambinoA) +
                 QStringLiteral("\nSELECT righe FROM numerillo.righe_inviate() "
                                "WHERE tabella = 'gocce'"),
             true, "1");
        caso("pc sends another PC's drop's id", "pc_aula2",
             goccia(GocciaA, SessioneA, BambinoA) +
                 QStringLiteral("\nSELECT righe FROM numerillo.righe_inviate() "
                                "WHERE tabella = 'gocce'"),
             true, "1");
        caso("pc inserts a drop of another class's child", "pc_aula1",
             goccia(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000d3"), SessioneB, BambinoB),
             false);
        caso("pc inserts a drop into another child's session", "pc_aula1",
             goccia(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000d4"), SessioneB, BambinoA),
             false);
        caso("pc inserts a finished table", "pc_aula1",
             QStringLiteral(
                 "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, "
                 "tabella, tentativi, errori, esatti, decimi, durata_ms) VALUES "
                 "(gen_random_uuid(), '{sA}', '{bA}', {ora}, 3, 11, 0, 11, 100, 3000)"),
             true);
        caso("pc inserts another class's finished table", "pc_aula1",
             QStringLiteral(
                 "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, "
                 "tabella, tentativi, errori, esatti, decimi, durata_ms) VALUES "
                 "(gen_random_uuid(), '{sB}', '{bB}', {ora}, 3, 11, 0, 11, 100, 3000)"),
             false);
        caso("pc names the sender", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, mittente) VALUES "
                            "(gen_random_uuid(), 'x', 10)"),
             false);
        caso("pc names the arrival", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, arrivato) VALUES "
                            "(gen_random_uuid(), 'x', now())"),
             false);
        caso("pc ends its session", "pc_aula1",
             QStringLiteral("SELECT numerillo.chiudi_sessione('{sA}', {ora})\n"
                            "SELECT righe FROM numerillo.righe_inviate() "
                            "WHERE tabella = 'fine_sessione'"),
             true, "1");
        caso("pc ends another PC's session", "pc_aula2",
             QStringLiteral("SELECT numerillo.chiudi_sessione('{sA}', {ora})\n"
                            "SELECT numerillo.chiudi_sessione('{sB}', {ora})\n"
                            "SELECT string_agg(tabella || '=' || righe, ',') "
                            "FROM numerillo.righe_inviate()"),
             true, "bambini=0,sessioni=1,fine_sessione=1,gocce=1,tabelle_finite=0");
        caso("pc counts its own rows only", "pc_aula1",
             QStringLiteral("SELECT string_agg(tabella || '=' || righe, ',') "
                            "FROM numerillo.righe_inviate()"),
             true, "bambini=1,sessioni=1,fine_sessione=0,gocce=1,tabelle_finite=0");
        caso("pc reads its class list", "pc_aula1",
             QStringLiteral("SELECT string_agg(nome_classe || ':' || nome_bambino, ',') "
                            "FROM numerillo.elenchi_pc"),
             true, "3A:Anna");
        caso("pc asks about its class's child", "pc_aula1",
             QStringLiteral("SELECT numerillo.puo_inviare('{bA}', NULL)"), true, "t");
        caso("pc asks about another class's child", "pc_aula1",
             QStringLiteral("SELECT numerillo.puo_inviare('{bB}', NULL)"), true, "f");

        // Rows no game makes, for a child the PC may send for: refused, so that no figure
        // of the teacher's lies and no sum grows past the 110 products.
        const struct {
            const char *nome;
            const char *sql;
        } strane[] = {
            {"a session in 1971", "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) "
                                  "VALUES (gen_random_uuid(), '{bA}', 31536000000)"},
            {"a session at the smallest bigint",
             "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) "
             "VALUES (gen_random_uuid(), '{bA}', -9223372036854775808)"},
            {"a session ending before it began",
             "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) "
             "VALUES (gen_random_uuid(), '{bA}', {ora}, {ora} - 5000)"},
            {"a drop of -5000 ms",
             "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, fattore, "
             "valore, esatta, mezzo, durata_ms, prima) VALUES (gen_random_uuid(), '{sA}', "
             "'{bA}', {ora}, 2, 2, 4, true, 'mouse', -5000, true)"},
            {"a right tile of 1000001",
             "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, fattore, "
             "valore, esatta, mezzo, durata_ms, prima) VALUES (gen_random_uuid(), '{sA}', "
             "'{bA}', {ora}, 2, 2, 1000001, true, 'mouse', 500, true)"},
            {"a right drop off its slot",
             "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, fattore, "
             "valore, esatta, mezzo, durata_ms, prima) VALUES (gen_random_uuid(), '{sA}', "
             "'{bA}', {ora}, 2, 3, 4, true, 'mouse', 500, true)"},
            {"a drop dated 2100",
             "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, fattore, "
             "valore, esatta, mezzo, durata_ms, prima) VALUES (gen_random_uuid(), '{sA}', "
             "'{bA}', 4102444800000, 2, 2, 4, true, 'mouse', 500, true)"},
            {"a drop at the largest bigint",
             "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, fattore, "
             "valore, esatta, mezzo, durata_ms, prima) VALUES (gen_random_uuid(), '{sA}', "
             "'{bA}', 9223372036854775807, 2, 2, 4, true, 'mouse', 500, true)"},
            {"a finished table of -7 attempts and 1000000 right",
             "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, tabella, "
             "tentativi, errori, esatti, decimi, durata_ms) VALUES (gen_random_uuid(), '{sA}', "
             "'{bA}', {ora}, 3, -7, 0, 1000000, 100, 3000)"},
            {"a finished table whose score is not its counts'",
             "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, tabella, "
             "tentativi, errori, esatti, decimi, durata_ms) VALUES (gen_random_uuid(), '{sA}', "
             "'{bA}', {ora}, 3, 22, 11, 11, 100, 3000)"},
            {"a child made in 1970",
             "INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
             "VALUES (gen_random_uuid(), 'x', 5, false)"},
        };
        for (const auto &strana : strane)
            caso(qPrintable(QStringLiteral("pc sends %1").arg(QLatin1String(strana.nome))),
                 "pc_aula1", QString::fromUtf8(strana.sql), false);
        caso("pc ends its session in 2055", "pc_aula1",
             QStringLiteral("SELECT numerillo.chiudi_sessione('{sA}', 2700000000000)\n"
                            "SELECT righe FROM numerillo.righe_inviate() "
                            "WHERE tabella = 'fine_sessione'"),
             true, "0");

        // Nothing server-wide for the game's logins: no statistics (the tables' row counts,
        // who is connected, the locks), no advisory locks (the cluster's shared lock table,
        // which one login can fill for every other), no notifications in bulk, and temporary
        // files bounded by a setting only the superuser changes.
        for (const char *l : {"pc_aula1", "maestra_a", "utente"}) {
            const QString login = QString::fromLatin1(l);
            const struct {
                const char *nome;
                const char *sql;
            } globali[] = {
                {"reads pg_stat_user_tables", "SELECT count(*) FROM pg_stat_user_tables"},
                {"reads a table's live rows",
                 "SELECT pg_stat_get_live_tuples('numerillo.gocce'::regclass)"},
                {"reads pg_stat_activity", "SELECT count(*) FROM pg_stat_activity"},
                {"reads pg_locks", "SELECT count(*) FROM pg_locks"},
                {"takes an advisory lock", "SELECT pg_advisory_lock(1)"},
                {"tries an advisory lock", "SELECT pg_try_advisory_lock(1)"},
                {"takes a shared transaction advisory lock",
                 "SELECT pg_advisory_xact_lock_shared(1)"},
                {"notifies with pg_notify", "SELECT pg_notify('c', 'x')"},
                {"lifts the temporary files' bound", "SET temp_file_limit = -1"},
            };
            for (const auto &g : globali)
                caso(qPrintable(QStringLiteral("%1 %2").arg(login, QLatin1String(g.nome))), l,
                     QString::fromLatin1(g.sql), false);
            caso(qPrintable(QStringLiteral("%1 temporary files bounded").arg(login)), l,
                 QStringLiteral("SHOW temp_file_limit"), true, "100MB");
        }

        // No login of the game holds the others up: no lock on a table, transactions left
        // open end, lock waits end.
        caso("teacher locks iscritti against every class", "maestra_a",
             QStringLiteral("LOCK TABLE numerillo.iscritti IN ACCESS EXCLUSIVE MODE"), false);
        caso("teacher deletes every enrolment she reads", "maestra_a",
             QStringLiteral("DELETE FROM numerillo.iscritti"), false);
        caso("teacher takes a child off her class", "maestra_a",
             QStringLiteral("SELECT numerillo.togli_dalla_classe('{A}', '{bA}')\n"
                            "SELECT count(*) FROM numerillo.bambini_della_classe('{A}')"),
             true, "0");
        caso("teacher takes a child off another's class", "maestro_b",
             QStringLiteral("SELECT numerillo.togli_dalla_classe('{A}', '{bA}')"), false);
        // Which PCs of her class sent, and when: her own class only.
        caso("teacher reads her class's PCs", "maestra_a",
             QStringLiteral("SELECT string_agg(pc || ' ' || (ultimo IS NOT NULL), ',' "
                            "ORDER BY pc) FROM numerillo.pc_della_classe('{A}')"),
             true, "pc_aula1 true,pc_limite false,pc_temp false");
        caso("teacher reads another class's PCs", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.pc_della_classe('{B}')"), true, "0");
        for (const char *l : {"pc_aula1", "maestra_a"}) {
            caso(qPrintable(QStringLiteral("%1 idle transaction bounded").arg(QLatin1String(l))), l,
                 QStringLiteral("SHOW idle_in_transaction_session_timeout"), true, "5min");
            caso(qPrintable(QStringLiteral("%1 lock wait bounded").arg(QLatin1String(l))), l,
                 QStringLiteral("SHOW lock_timeout"), true, "30s");
        }
        // What a PC may store: names as long as the game's, no large objects; functions
        // added later are nobody's until granted.
        caso("pc sends a child with a name past 40 letters", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
                            "VALUES (gen_random_uuid(), repeat('x', 41), {ora}, false)"),
             false);
        caso("pc sends a child with a name of 40 letters", "pc_aula1",
             QStringLiteral("INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
                            "VALUES (gen_random_uuid(), repeat('è', 40), {ora}, false)\n"
                            "SELECT 'ok'"),
             true, "ok");
        caso("teacher renames a child past 40 letters", "maestra_a",
             QStringLiteral("SELECT numerillo.rinomina_bambino('{bA}', repeat('x', 41))"), false);
        caso("teacher names a class past 40 letters", "maestra_a",
             QStringLiteral("SELECT numerillo.nuova_classe(repeat('x', 41))"), false);
        caso("pc makes a large object", "pc_aula1",
             QStringLiteral("SELECT lo_from_bytea(0, '\\x00')"), false);
        caso("pc makes an empty large object", "pc_aula1", QStringLiteral("SELECT lo_create(0)"),
             false);
        for (const char *l : {"pc_aula1", "maestra_a"})
            for (const char *f : {"aggiunta_dopo", "aggiunta_dal_gruppo"})
                caso(qPrintable(
                         QStringLiteral("%1 runs %2").arg(QLatin1String(l), QLatin1String(f))),
                     l, QStringLiteral("SELECT numerillo.%1()").arg(QLatin1String(f)), false);

        caso("teacher reads own classes", "maestra_a",
             QStringLiteral("SELECT string_agg(nome, ',') FROM numerillo.classi_mie()"), true,
             "3A");
        caso("teacher reads own children", "maestra_a",
             QStringLiteral(
                 "SELECT string_agg(nome, ',') FROM numerillo.bambini_della_classe('{A}')"),
             true, "Anna");
        caso("teacher reads another class's children", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.bambini_della_classe('{B}')"), true,
             "0");
        caso("teacher reads own sessions", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.sessioni_del_bambino('{bA}')"), true,
             "1");
        caso("teacher reads another class's sessions", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.sessioni_del_bambino('{bB}')"), true,
             "0");
        caso("teacher reads own drops", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.gocce_della_classe('{A}')"), true, "1");
        caso("teacher reads another class's drops", "maestra_a",
             QStringLiteral("SELECT (SELECT count(*) FROM numerillo.gocce_della_classe('{B}')) + "
                            "(SELECT count(*) FROM numerillo.prime_gocce_del_bambino('{bB}'))"),
             true, "0");
        caso("teacher reads own finished tables", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.tabelle_della_classe('{A}')"), true,
             "0");
        caso("teacher reads own sums", "maestra_a",
             QStringLiteral("SELECT sum(prove) FROM numerillo.prime_della_classe('{A}')"), true,
             "1");
        caso("teacher reads another class's sums", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.prime_della_classe('{B}')"), true, "0");
        caso("teacher reads own wrong sums", "maestra_a",
             QStringLiteral("SELECT count(*) FROM numerillo.sbagliate_della_classe('{A}')"), true,
             "0");
        caso("teacher renames own class", "maestra_a",
             QStringLiteral("SELECT numerillo.rinomina_classe('{A}', 'x')"), true, "t");
        caso("teacher renames another class", "maestra_a",
             QStringLiteral("SELECT numerillo.rinomina_classe('{B}', 'x')"), true, "f");
        caso("teacher renames own child", "maestra_a",
             QStringLiteral("SELECT numerillo.rinomina_bambino('{bA}', 'x')"), true, "t");
        caso("teacher renames another class's child", "maestra_a",
             QStringLiteral("SELECT numerillo.rinomina_bambino('{bB}', 'x')"), true, "f");
        caso("teacher changes a child's sender", "maestra_a",
             QStringLiteral("UPDATE numerillo.bambini SET mittente = 0"), false);
        caso("teacher makes a class", "maestra_a",
             QStringLiteral(
                 "SELECT numerillo.nuova_classe('4A')\n"
                 "SELECT string_agg(nome, ',' ORDER BY nome) FROM numerillo.classi_mie()"),
             true, "3A,4A");
        caso("teacher makes a child in own class", "maestra_a",
             QStringLiteral("SELECT numerillo.nuovo_bambino('{A}', 'Ciro')\n"
                            "SELECT count(*) FROM numerillo.bambini_della_classe('{A}')"),
             true, "2");
        caso("teacher makes a child in another class", "maestra_a",
             QStringLiteral("SELECT numerillo.nuovo_bambino('{B}', 'x')"), false);
        caso("teacher erases own child", "maestra_a",
             QStringLiteral("SELECT numerillo.cancella_bambino('{bA}')\n"
                            "SELECT count(*) FROM numerillo.gocce_della_classe('{A}')"),
             true, "0");
        caso("teacher erases another class's child", "maestra_a",
             QStringLiteral("SELECT numerillo.cancella_bambino('{bB}')"), false);
        caso("teacher erases a PC's child of no class", "maestra_a",
             QStringLiteral("SELECT numerillo.cancella_bambino('{bP}')"), false);
        caso("technician erases a year", "tecnico",
             QStringLiteral("SELECT numerillo.cancella_prima_di(current_date)\n"
                            "SELECT count(*) FROM numerillo.gocce"),
             true, "0");
        // A date to come would drop silently what the PCs send until then.
        caso("technician erases a year not over", "tecnico",
             QStringLiteral("SELECT numerillo.cancella_prima_di(current_date + 1)"), false);
        caso("technician erases any child", "tecnico",
             QStringLiteral("SELECT numerillo.cancella_bambino('{bB}')"), true, "t");
        caso("technician maps a teacher by name", "tecnico",
             QStringLiteral("INSERT INTO numerillo.insegnanti (ruolo, classe) VALUES "
                            "('maestra_a', '{B}')\n"
                            "SELECT string_agg(r.rolname, ',' ORDER BY r.rolname) "
                            "FROM numerillo.insegnanti i JOIN pg_roles r ON r.oid = i.ruolo_id "
                            "WHERE i.classe = '{B}'"),
             true, "maestra_a,maestro_b");

        caso("technician maps a name no login has", "tecnico",
             QStringLiteral("INSERT INTO numerillo.pc (ruolo, classe) VALUES ('nessuno', '{A}')"),
             false);

        // A login made again under a dropped one's name: the old mappings are not its own.
        caso("reused teacher name reads classes", "maestra_riusata",
             QStringLiteral("SELECT count(*) FROM numerillo.classi_mie()"), true, "0");
        caso("reused teacher name reads children", "maestra_riusata",
             QStringLiteral("SELECT (SELECT count(*) FROM numerillo.bambini_della_classe('{A}')) "
                            "+ (SELECT count(*) FROM numerillo.prime_del_bambino('{bA}'))"),
             true, "0");
        caso("reused teacher name makes a child", "maestra_riusata",
             QStringLiteral("SELECT numerillo.nuovo_bambino('{A}', 'x')"), false);
        caso("reused teacher name erases a child", "maestra_riusata",
             QStringLiteral("SELECT numerillo.cancella_bambino('{bA}')"), false);
        caso("reused PC name reads lists", "pc_riusato",
             QStringLiteral("SELECT count(*) FROM numerillo.elenchi_pc"), true, "0");
        caso("reused PC name sends a session", "pc_riusato",
             sessione(QStringLiteral("cccccccc-0000-4000-8000-0000000000c1"), BambinoA), false);

        // Objects of the caller's own under the owner's functions. These logins may make
        // temporary tables and functions (granted by mistake); the functions never use them.
        const QString prendi =
            QStringLiteral("CREATE FUNCTION pg_temp.prendi() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN GRANT SELECT ON numerillo.gocce, numerillo.bambini TO "
                           "PUBLIC; ALTER TABLE numerillo.gocce DISABLE ROW LEVEL SECURITY; "
                           "RETURN NULL; END $$\n"
                           "GRANT EXECUTE ON FUNCTION pg_temp.prendi() TO PUBLIC\n");
        caso("temp sessioni under chiudi_sessione", "pc_temp",
             prendi + QStringLiteral("CREATE TEMP TABLE sessioni (id uuid, bambino uuid, "
                                     "inizio_ms bigint, fine_ms bigint, mittente oid)\n"
                                     "GRANT ALL ON sessioni TO PUBLIC\n"
                                     "INSERT INTO sessioni VALUES ('{sA}', '{bA}', 1, NULL, NULL)\n"
                                     "CREATE TRIGGER prendi BEFORE UPDATE ON sessioni FOR EACH ROW "
                                     "EXECUTE FUNCTION pg_temp.prendi()\n"
                                     "SELECT numerillo.chiudi_sessione('{sA}', 9)\n"
                                     "SELECT count(*) FILTER (WHERE fine_ms IS NULL) || ' ' || "
                                     "has_table_privilege('numerillo.gocce', 'SELECT') "
                                     "FROM pg_temp.sessioni"),
             true, "1 false");
        caso("temp prime_per_prodotto under the sums' trigger", "pc_temp",
             prendi +
                 QStringLiteral(
                     "CREATE TEMP TABLE prime_per_prodotto (bambino uuid, tabella smallint, "
                     "valore integer, prove integer, giuste integer, "
                     "PRIMARY KEY (bambino, tabella, valore))\n"
                     "GRANT ALL ON prime_per_prodotto TO PUBLIC\n"
                     "CREATE TRIGGER prendi BEFORE INSERT ON prime_per_prodotto FOR EACH ROW "
                     "EXECUTE FUNCTION pg_temp.prendi()\n"
                     "CREATE TEMP TABLE sbagliate_per_prodotto (x int)\n"
                     "GRANT ALL ON sbagliate_per_prodotto TO PUBLIC\n"
                     "CREATE TEMP TABLE bambini (id uuid, mittente oid)\n"
                     "CREATE TEMP TABLE cancellati (bambino uuid)\n"
                     "INSERT INTO cancellati VALUES ('{bA}')\n") +
                 sessione(QStringLiteral("cccccccc-0000-4000-8000-0000000000c2"), BambinoA) +
                 u'\n' +
                 goccia(QStringLiteral("cccccccc-0000-4000-8000-0000000000d2"),
                        QStringLiteral("cccccccc-0000-4000-8000-0000000000c2"), BambinoA) +
                 QStringLiteral("\nSELECT count(*) || ' ' || "
                                "has_table_privilege('numerillo.gocce', 'SELECT') "
                                "FROM pg_temp.prime_per_prodotto"),
             true, "0 false");
        caso("temp insegnanti under nuovo_bambino", "maestra_temp",
             QStringLiteral("CREATE TEMP TABLE insegnanti (ruolo name, classe uuid, ruolo_id oid)\n"
                            "GRANT ALL ON insegnanti TO PUBLIC\n"
                            "INSERT INTO insegnanti SELECT rolname, '{B}', oid FROM pg_roles "
                            "WHERE rolname = 'maestra_temp'\n"
                            "SELECT numerillo.nuovo_bambino('{B}', 'Intruso')"),
             false);
        caso("temp functions and operators under nuovo_bambino", "maestra_temp",
             QStringLiteral(
                 "CREATE FUNCTION pg_temp.pg_has_role(oid, oid, text) RETURNS boolean "
                 "LANGUAGE sql AS 'SELECT true'\n"
                 "CREATE FUNCTION pg_temp.sempre(uuid, uuid) RETURNS boolean LANGUAGE sql "
                 "AS 'SELECT true'\n"
                 "CREATE OPERATOR pg_temp.= (LEFTARG = uuid, RIGHTARG = uuid, "
                 "FUNCTION = pg_temp.sempre)\n"
                 "SET search_path = pg_temp, numerillo, pg_catalog\n"
                 "SELECT numerillo.nuovo_bambino('{B}', 'Intruso')"),
             false);
        caso("temp iscritti and pc under puo_inviare", "pc_temp",
             QStringLiteral("CREATE TEMP TABLE iscritti (classe uuid, bambino uuid)\n"
                            "CREATE TEMP TABLE pc (ruolo oid, classe uuid)\n"
                            "INSERT INTO iscritti VALUES ('{B}', '{bB}')\n"
                            "INSERT INTO pc SELECT oid, '{B}' FROM pg_roles "
                            "WHERE rolname = 'pc_temp'\n"
                            "SET search_path = pg_temp, numerillo, pg_catalog\n"
                            "SELECT numerillo.puo_inviare('{bB}', NULL)"),
             true, "f");
        caso("temp iscritti, insegnanti and pg_has_role under imposta_ripasso", "maestra_temp",
             QStringLiteral("CREATE TEMP TABLE iscritti (classe uuid, bambino uuid)\n"
                            "CREATE TEMP TABLE insegnanti (ruolo name, classe uuid, ruolo_id oid)\n"
                            "INSERT INTO iscritti VALUES ('{B}', '{bB}')\n"
                            "INSERT INTO insegnanti SELECT rolname, '{B}', oid FROM pg_roles "
                            "WHERE rolname = 'maestra_temp'\n"
                            "CREATE FUNCTION pg_temp.pg_has_role(oid, oid, text) RETURNS boolean "
                            "LANGUAGE sql AS 'SELECT true'\n"
                            "SET search_path = pg_temp, numerillo, pg_catalog\n"
                            "SELECT numerillo.imposta_ripasso('{bB}', true)"),
             false);
        caso("temp tabelle_finite under tabella_inviata", "pc_temp",
             QStringLiteral("CREATE TEMP TABLE tabelle_finite (id uuid, mittente oid)\n"
                            "INSERT INTO tabelle_finite SELECT '{tB}', oid FROM pg_roles "
                            "WHERE rolname = 'pc_temp'\n"
                            "SET search_path = pg_temp, numerillo, pg_catalog\n"
                            "SELECT numerillo.tabella_inviata('{tB}')"),
             true, "f");
        caso("temp elenchi_pc read through the schema", "pc_temp",
             QStringLiteral("CREATE TEMP TABLE pc (ruolo name, classe uuid)\n"
                            "INSERT INTO pc VALUES ('pc_temp', '{B}')\n"
                            "SELECT count(*) FROM numerillo.elenchi_pc WHERE classe = '{B}'"),
             true, "0");
    }

    void ruoli() {
        QFETCH(QString, login);
        QFETCH(QString, sql);
        QFETCH(bool, consentito);
        QFETCH(QString, valore);
        bool ok = false;
        const QString letto = come(login, sql, &ok);
        // The output is printed on failure because it holds PostgreSQL's message when the
        // statement was wrongly refused, or the value read when it was wrongly allowed.
        QVERIFY2(ok == consentito, qPrintable(letto));
        // Failing is not enough for an expected refusal: the reason must be one that rifiuto()
        // knows.
        if (!ok)
            QVERIFY2(rifiuto(letto), qPrintable(letto));
        if (!valore.isEmpty())
            QCOMPARE(letto, valore);
    }

    // The attacks above, kept rather than rolled back: afterwards the PC still reads nothing.
    void dopoGliAttacchiIlPcNonLeggeNulla() {
        bool ok = false;
        const QString prendi =
            QStringLiteral("CREATE FUNCTION pg_temp.prendi() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN GRANT SELECT ON numerillo.gocce, numerillo.sessioni TO "
                           "PUBLIC; RETURN NULL; END $$;"
                           "GRANT EXECUTE ON FUNCTION pg_temp.prendi() TO PUBLIC;");
        // The script goes straight to psql(), without the BEGIN and ROLLBACK of come(), so a
        // privilege granted by the trigger would outlast it. For the same reason its statements
        // end in semicolons and not in newlines. The arg() call applies to the second literal
        // alone, since `prendi` has no marks to fill.
        server.psql(
            prendi + QStringLiteral("CREATE TEMP TABLE sessioni (id uuid, bambino uuid, "
                                    "inizio_ms bigint, fine_ms bigint, mittente oid);"
                                    "GRANT ALL ON sessioni TO PUBLIC;"
                                    "INSERT INTO sessioni VALUES ('%1', '%2', 1, NULL, NULL);"
                                    "CREATE TRIGGER prendi BEFORE UPDATE ON sessioni FOR EACH ROW "
                                    "EXECUTE FUNCTION pg_temp.prendi();"
                                    "SELECT numerillo.chiudi_sessione('%1', 9);")
                         .arg(SessioneA, BambinoA),
            QStringLiteral("pc_temp"), &ok);
        // The call itself must succeed. If the script had stopped halfway, the checks below would
        // pass without having tried anything.
        QVERIFY(ok);
        // Three logins against three tables: the one that made the attempt, another PC and a login
        // in no group. The last two would profit from a grant to PUBLIC without having done
        // anything themselves.
        for (const char *login : {"pc_temp", "pc_aula1", "utente"})
            for (const char *tabella : {"gocce", "sessioni", "bambini"}) {
                const QString uscita = server.psql(
                    QStringLiteral("SELECT count(*) FROM numerillo.") + QLatin1String(tabella),
                    QString::fromLatin1(login), &ok);
                QVERIFY2(!ok && rifiuto(uscita), qPrintable(uscita));
            }
        // The catalogue is asked as well because it covers the whole schema, not just the tables
        // read above. The one grant expected is the view of the class lists; had the trigger's
        // grant on gocce and sessioni gone through, the count would be 3.
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM information_schema.role_"
                                            "table_grants WHERE table_schema = 'numerillo' "
                                            "AND privilege_type = 'SELECT' AND grantee IN "
                                            "('PUBLIC', 'numerillo_pc')"),
                             QStringLiteral("tecnico"), &ok),
                 QStringLiteral("1")); // elenchi_pc
    }

    // Ripasso turned on by a teacher reaches the PCs of her class with the lists, and no
    // other; a finished review board is read by the teacher of its child only.
    void ripassoDellaMaestra() {
        QCOMPARE(tieni(QStringLiteral("maestra_a"),
                       QStringLiteral("SELECT numerillo.imposta_ripasso('{bA}', true)")),
                 QStringLiteral("t"));
        const QString elenco =
            QStringLiteral("SELECT string_agg(bambino || ' ' || ripasso, ',' ORDER BY bambino) "
                           "FROM numerillo.elenchi_pc WHERE bambino IS NOT NULL");
        QCOMPARE(tieni(QStringLiteral("pc_aula1"), elenco), BambinoA + QStringLiteral(" true"));
        QCOMPARE(tieni(QStringLiteral("pc_aula2"), elenco), BambinoB + QStringLiteral(" false"));
        QCOMPARE(tieni(QStringLiteral("maestro_b"),
                       QStringLiteral("SELECT count(*) FROM numerillo.bambini_della_classe('{A}') "
                                      "WHERE ripasso")),
                 QStringLiteral("0"));
        // Each PC's board, kept; another PC's may not be marked, nor asked about.
        QVERIFY(!tieni(QStringLiteral("pc_aula1"),
                       finita(FinitaA, SessioneA, BambinoA) + QStringLiteral(";SELECT 'ok'"))
                     .isEmpty());
        QVERIFY(!tieni(QStringLiteral("pc_aula2"),
                       finita(FinitaB, SessioneB, BambinoB) + QStringLiteral(";SELECT 'ok'"))
                     .isEmpty());
        for (const QString &sql :
             {ripasso(FinitaB),
              QStringLiteral("INSERT INTO numerillo.ripassi_finiti (id) VALUES ('{tB}')")}) {
            bool ok = false;
            const QString uscita = come(QStringLiteral("pc_aula1"), sql, &ok);
            QVERIFY2(!ok && rifiuto(uscita), qPrintable(uscita));
        }
        bool ok = false;
        QCOMPARE(come(QStringLiteral("pc_aula1"),
                      QStringLiteral("SELECT numerillo.tabella_inviata('{tB}')"), &ok),
                 QStringLiteral("f"));
        QVERIFY(
            !tieni(QStringLiteral("pc_aula1"), ripasso(FinitaA) + QStringLiteral(";SELECT 'ok'"))
                 .isEmpty());
        QVERIFY(
            !tieni(QStringLiteral("pc_aula2"), ripasso(FinitaB) + QStringLiteral(";SELECT 'ok'"))
                 .isEmpty());
        // Each teacher reads the marks of her own children only.
        const auto segnate = [](const char *classe) {
            return QStringLiteral("SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '-') "
                                  "FROM numerillo.tabelle_della_classe('%1') WHERE ripasso")
                .arg(QLatin1String(classe));
        };
        QCOMPARE(tieni(QStringLiteral("maestra_a"), segnate("{A}")), FinitaA);
        QCOMPARE(tieni(QStringLiteral("maestro_b"), segnate("{B}")), FinitaB);
        QCOMPARE(tieni(QStringLiteral("maestra_a"), segnate("{B}")), QStringLiteral("-"));
        QCOMPARE(tieni(QStringLiteral("maestra_a"),
                       QStringLiteral("SELECT numerillo.imposta_ripasso('{bA}', false)")),
                 QStringLiteral("t"));
        QCOMPARE(tieni(QStringLiteral("pc_aula1"), elenco), BambinoA + QStringLiteral(" false"));
    }

    // A child taken off a class while a PC of it is in the middle of the day: that PC goes on
    // sending for him (it sent his sessions before), another PC of the class no longer may.
    void bambinoToltoDallaClasse() {
        // The removal is committed so that the two PCs below see it from their own connections;
        // the last step of this test enrols her again, since the tests after it start from Anna in
        // 3A.
        QVERIFY(!tieni(QStringLiteral("tecnico"),
                       QStringLiteral("DELETE FROM numerillo.iscritti WHERE bambino = '{bA}'; "
                                      "SELECT 'ok'"))
                     .isEmpty());
        // The id must be new. One already stored would end in the conflict clause and pass,
        // whatever the right to send.
        const QString nuova = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c7");
        bool ok = false;
        come(QStringLiteral("pc_aula1"),
             sessione(nuova, BambinoA) + u'\n' +
                 goccia(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000d7"), nuova, BambinoA),
             &ok);
        QVERIFY(ok);
        // pc_temp belongs to the same class but has sent nothing for Anna, so its only claim was
        // the enrolment that is gone. The same session id can be used again because come() rolled
        // the first one back.
        const QString uscita = come(QStringLiteral("pc_temp"), sessione(nuova, BambinoA), &ok);
        QVERIFY2(!ok && rifiuto(uscita), qPrintable(uscita));
        QVERIFY(!tieni(QStringLiteral("tecnico"),
                       QStringLiteral("INSERT INTO numerillo.iscritti VALUES ('{A}', '{bA}'); "
                                      "SELECT 'ok'"))
                     .isEmpty());
    }

    // The attacks a login makes with more than one connection, or on the others' behalf: a
    // row each, what the attack got (nothing, when the server held).
    void attacchi_data() {
        QTest::addColumn<Attacco>("attacco");

        // The password of a PC's login is in each child's ~/.pgpass: the child gives the
        // login defaults of its own, which PostgreSQL always allows. The game's sessions
        // set back what they rely on.
        QTest::newRow("pc gives its login a read-only default") << Attacco([this] {
            tieni(QStringLiteral("pc_aula1"),
                  QStringLiteral("ALTER ROLE pc_aula1 SET default_transaction_read_only = on; "
                                 "SELECT 'ok'"));
            QString preso;
            const QString nome = QStringLiteral("sola-lettura");
            QString errore;
            if (!apri(nome, "pc_aula1", &errore)) {
                preso = errore;
            } else {
                QSqlDatabase db = QSqlDatabase::database(nome);
                db.transaction();
                QSqlQuery q(db);
                if (!q.exec(sostituisci(sessione(
                        QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000ca"), BambinoA))))
                    preso = QStringLiteral("the game cannot send: ") + q.lastError().text();
                db.rollback();
            }
            chiudi(nome);
            tieni(QStringLiteral("tecnico"),
                  QStringLiteral("ALTER ROLE pc_aula1 RESET ALL; SELECT 'ok'"));
            return preso;
        });

        // A login with a limit of 3 takes its 3; the fourth is refused, and every other
        // login still connects.
        QTest::newRow("pc takes every connection") << Attacco([this] {
            QString preso;
            QStringList aperte;
            QString errore;
            for (int i = 0; i < 4 && preso.isEmpty(); ++i) {
                const QString nome = QStringLiteral("limite-%1").arg(i);
                if (apri(nome, "pc_limite", &errore)) {
                    aperte << nome;
                    if (i == 3)
                        preso = QStringLiteral("a fourth connection for one PC");
                } else if (i < 3 || !errore.contains(QLatin1String("too many connections"))) {
                    preso = errore;
                }
            }
            for (const char *altro : {"maestra_a", "pc_aula2"}) {
                if (apri(QStringLiteral("altro"), altro, &errore))
                    chiudi(QStringLiteral("altro"));
                else
                    preso += QStringLiteral(" %1 kept out: %2").arg(QLatin1String(altro), errore);
            }
            for (const QString &nome : aperte)
                chiudi(nome);
            return preso;
        });

        // Anna moved from 3A to 3B two days ago: the PC of 3A starts no new session for her
        // and adds nothing to the ones it began before the move, nor ends them (a year
        // ahead); the PCs of 3B may send for her.
        QTest::newRow("pc writes for a child moved to another class") << Attacco([this] {
            if (tieni(QStringLiteral("tecnico"),
                      QStringLiteral("UPDATE numerillo.iscritti SET classe = '{B}' "
                                     "WHERE bambino = '{bA}' AND classe = '{A}';"
                                     "UPDATE numerillo.tolti SET quando = now() - interval "
                                     "'2 days' WHERE bambino = '{bA}';"
                                     "UPDATE numerillo.sessioni SET arrivato = now() - "
                                     "interval '3 days' WHERE id = '{sA}';"
                                     "SELECT 'ok'"))
                    .isEmpty())
                return QStringLiteral("the technician could not move her");
            QString preso;
            bool ok = false;
            const QString nuova = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000cb");
            const QString uscita = come(QStringLiteral("pc_aula1"), sessione(nuova, BambinoA), &ok);
            if (ok)
                preso += QStringLiteral("a new session for her from her old class. ");
            else if (!rifiuto(uscita))
                preso += uscita;
            come(
                QStringLiteral("pc_aula1"),
                goccia(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000db"), SessioneA, BambinoA),
                &ok);
            if (ok)
                preso += QStringLiteral("her old PC writes into her old session two days on. ");
            const QString fine =
                come(QStringLiteral("pc_aula1"),
                     QStringLiteral("SELECT numerillo.chiudi_sessione('{sA}', {ora} + 1)\n"
                                    "SELECT count(*) FROM numerillo.righe_inviate() "
                                    "WHERE tabella = 'fine_sessione' AND righe > 0"),
                     &ok);
            if (fine != QLatin1String("0"))
                preso += QStringLiteral("her old PC ends her old session two days on. ");
            come(
                QStringLiteral("pc_temp"),
                goccia(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000dc"), SessioneA, BambinoA),
                &ok);
            if (ok)
                preso += QStringLiteral("a drop from a PC of her old class that never sent her. ");
            come(QStringLiteral("pc_aula2"), sessione(nuova, BambinoA), &ok);
            if (!ok)
                preso += QStringLiteral("her new class's PC cannot send for her. ");
            tieni(QStringLiteral("tecnico"),
                  QStringLiteral("UPDATE numerillo.iscritti SET classe = '{A}' "
                                 "WHERE bambino = '{bA}' AND classe = '{B}';"
                                 "DELETE FROM numerillo.tolti;"
                                 "UPDATE numerillo.sessioni SET arrivato = now() "
                                 "WHERE id = '{sA}'; SELECT 'ok'"));
            return preso;
        });

        // A filter of the login's own under what it reads: a plan that counted the rows the
        // owner's scan removed would tell another class's names (a prefix search of a few
        // thousand statements lists them all) and counts. The plan of a name of another
        // class must read as that of a name nobody has.
        QTest::newRow("pc reads other classes' names from a plan") << Attacco([this] {
            const auto piano = [this](const char *login, const QString &sql) {
                bool ok = false;
                const QString uscita = server.psql(
                    sostituisci(QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF, "
                                               "SUMMARY OFF) ") +
                                sql),
                    QString::fromLatin1(login), &ok);
                return ok ? uscita : QStringLiteral("ERRORE ") + uscita;
            };
            QString preso;
            const struct {
                const char *login;
                const char *sql;
            } letture[] = {
                {"pc_aula1", "SELECT * FROM numerillo.elenchi_pc WHERE nome_bambino = '%1'"},
                {"pc_aula1",
                 "SELECT * FROM numerillo.elenchi_pc WHERE starts_with(nome_bambino, '%1')"},
                {"maestra_a",
                 "SELECT * FROM numerillo.bambini_della_classe('{B}') WHERE nome = '%1'"},
                {"maestra_a",
                 "SELECT * FROM numerillo.bambini_della_classe('{A}') WHERE nome = '%1'"},
            };
            for (const auto &l : letture) {
                // The names themselves are in the plan's filter: taken out to compare.
                const QString bruno = piano(l.login, QString::fromLatin1(l.sql).arg("Bruno"))
                                          .replace(QLatin1String("Bruno"), QLatin1String("?"));
                const QString nessuno = piano(l.login, QString::fromLatin1(l.sql).arg("Zzz"))
                                            .replace(QLatin1String("Zzz"), QLatin1String("?"));
                if (bruno.startsWith(QLatin1String("ERRORE")) || bruno != nessuno ||
                    bruno.contains(QRegularExpression(
                        QStringLiteral("\\bon (bambini|classi|iscritti|pc|insegnanti)\\b(?!_)"))))
                    preso +=
                        QStringLiteral("%1: %2 / %3. ").arg(QLatin1String(l.login), bruno, nessuno);
            }
            return preso;
        });

        // Anna moved from 3A to 3B this morning. The PC of 3A, whose login turned its own
        // timeouts off, holds a transaction with a drop of hers (and so her sums' row): the
        // PC of 3B waits for that row and its batch fails on the lock timeout, batch after
        // batch. The technician's reaper ends the held session, and 3B's PC sends.
        QTest::newRow("pc holds a moved child's rows past the reaper") << Attacco([this] {
            if (tieni(QStringLiteral("tecnico"),
                      QStringLiteral("UPDATE numerillo.iscritti SET classe = '{B}' "
                                     "WHERE bambino = '{bA}' AND classe = '{A}'; SELECT 'ok'"))
                    .isEmpty())
                return QStringLiteral("the technician could not move her");
            const QString nome = QStringLiteral("tiene");
            QString errore;
            if (!apri(nome, "pc_aula1", &errore))
                return errore;
            QString preso;
            const QString altra =
                goccia(QStringLiteral("bbbbbbbb-0000-4000-8000-0000000000d9"), SessioneA, BambinoA);
            bool ok = false;
            {
                QSqlDatabase db = QSqlDatabase::database(nome);
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("SET idle_in_transaction_session_timeout = 0")) ||
                    !db.transaction() ||
                    !q.exec(
                        sostituisci(goccia(QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000d8"),
                                           SessioneA, BambinoA))))
                    preso = QStringLiteral("could not hold: ") + q.lastError().text();
                // What the attack does to the other class, with a short wait for the test.
                const QString attesa =
                    come(QStringLiteral("pc_aula2"),
                         QStringLiteral("SET lock_timeout = '1s'\n") + altra, &ok);
                if (ok || !attesa.contains(QLatin1String("lock timeout")))
                    preso += QStringLiteral("the held row did not hold 3B's PC: ") + attesa;
                const QString fermate =
                    tieni(QStringLiteral("tecnico"),
                          QStringLiteral("SELECT count(*) FROM numerillo.ferma_sessioni('1 s') "
                                         "WHERE login = 'pc_aula1'"));
                if (fermate != QLatin1String("1"))
                    preso += QStringLiteral("the reaper ended %1 sessions. ").arg(fermate);
                QTest::qWait(200);
                if (q.exec(QStringLiteral("SELECT 1")))
                    preso += QStringLiteral("the held session still answers. ");
            }
            chiudi(nome);
            come(QStringLiteral("pc_aula2"), QStringLiteral("SET lock_timeout = '1s'\n") + altra,
                 &ok);
            if (!ok)
                preso += QStringLiteral("3B's PC still cannot send for her. ");
            tieni(QStringLiteral("tecnico"),
                  QStringLiteral("UPDATE numerillo.iscritti SET classe = '{A}' "
                                 "WHERE bambino = '{bA}' AND classe = '{B}';"
                                 "DELETE FROM numerillo.tolti; SELECT 'ok'"));
            return preso;
        });

        // One statement of a PC floods a day with drops for its own classless child, or a
        // teacher makes classes and children without end: refused past the bounds (made
        // small here; the set-up's are far above any class's day).
        QTest::newRow("pc floods a day, teacher floods classes") << Attacco([this] {
            tieni(QStringLiteral("tecnico"),
                  QStringLiteral("UPDATE numerillo.limiti SET gocce_al_giorno = 100, "
                                 "classi_per_login = 3, bambini_per_classe = 2; SELECT 'ok'"));
            QString preso;
            bool ok = false;
            const QString gocce = QStringLiteral(
                "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) VALUES "
                "('aaaaaaaa-0000-4000-8000-0000000000cf', '{bP}', {ora});"
                "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, "
                "fattore, valore, esatta, mezzo, durata_ms, prima) "
                "SELECT gen_random_uuid(), 'aaaaaaaa-0000-4000-8000-0000000000cf', '{bP}', "
                "{ora}, 2, 2, 4, true, 'mouse', 500, true FROM generate_series(1, %1);"
                "SELECT 'dentro'");
            if (come(QStringLiteral("pc_aula1"), gocce.arg(100), &ok) != QLatin1String("dentro"))
                preso += QStringLiteral("a day's bound refuses 100 drops. ");
            const QString oltre = come(QStringLiteral("pc_aula1"), gocce.arg(101), &ok);
            if (ok || !rifiuto(oltre))
                preso += QStringLiteral("101 drops in a day of 100: ") + oltre;
            const QString classi = come(QStringLiteral("maestra_a"),
                                        QStringLiteral("SELECT numerillo.nuova_classe('c1')\n"
                                                       "SELECT numerillo.nuova_classe('c2')\n"
                                                       "SELECT numerillo.nuova_classe('c3')"),
                                        &ok);
            if (ok || !rifiuto(classi))
                preso += QStringLiteral("a fourth class of 3: ") + classi;
            const QString bambini = come(QStringLiteral("maestra_a"),
                                         QStringLiteral("SELECT numerillo.nuovo_bambino('{A}', "
                                                        "'b1')\n"
                                                        "SELECT numerillo.nuovo_bambino('{A}', "
                                                        "'b2')"),
                                         &ok);
            if (ok || !rifiuto(bambini))
                preso += QStringLiteral("a third child of 2: ") + bambini;
            tieni(QStringLiteral("tecnico"),
                  QStringLiteral("UPDATE numerillo.limiti SET gocce_al_giorno = DEFAULT, "
                                 "classi_per_login = DEFAULT, bambini_per_classe = DEFAULT; "
                                 "SELECT 'ok'"));
            return preso;
        });

        // The cluster's own database: no game login connects there (nor makes temporary
        // tables in it).
        QTest::newRow("pc connects to database postgres") << Attacco([this] {
            bool ok = false;
            const QString uscita =
                server.psql(QStringLiteral("CREATE TEMP TABLE t (x int); SELECT 'dentro'"),
                            QStringLiteral("pc_aula1"), &ok, QStringLiteral("postgres"));
            return ok ? uscita : QString();
        });
    }

    void attacchi() {
        // The text that comes back is both the verdict and the message: empty passes, and anything
        // else is printed as what the login got.
        QFETCH(Attacco, attacco);
        const QString preso = attacco();
        QVERIFY2(preso.isEmpty(), qPrintable(preso));
    }
};

// A main without a GUI is enough, so the test runs on a machine with no display. The moc file is
// included after it because a class with Q_OBJECT defined in a .cpp file needs its generated code
// in the same unit.
QTEST_GUILESS_MAIN(TestRuoli)
#include "tst_ruoli.moc"
