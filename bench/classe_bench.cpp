// The teacher's view of a big class on the school's server: one class of children who
// played every day for months, filled on the server's own side by its owner, then the
// figures the class window reads (children by tables, the 110 products, the products
// missed most) and one child's own view (grid, scores, products missed, days) timed under
// a teacher's login, through the server's own functions.
//
//   numerillo_classe_bench [--bambini 30] [--giorni 200] [--gocce 300] [--giri 7]
#include "Connessione.h"
#include "EsitoProva.h"
#include "LetturaBambino.h"
#include "LetturaClasse.h"
#include "ServerProva.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

// Main runs in a fixed order: it starts the test server, creates the logins, fills the tables,
// checks the kept sums against the drops, and only then opens the teacher's connection and times
// the reads. The fill and the timed reads share nothing but fixed ids: this class, and the child
// ids that riempimento builds from plain numbers. A set-up step that fails ends the run with 1,
// while a wrong reading during the timing sets esito, so that the figures gathered so far are
// still printed and the connection is still closed.
const QString Classe = QStringLiteral("cccccccc-0000-4000-8000-000000000001");

// Everything generated in SQL, a statement at a time: ids from the child's and day's
// numbers, a tenth of the drops wrong, two in three drops the first of their tile, one
// session in four never closed (its time then runs to its last drop). A
// second class of one child stays out of the teacher's sight.
QStringList riempimento(int bambini, int giorni, int gocce) {
    // An SQL expression, not a value: it needs a column b in the query it is put into. Child 1
    // becomes 00000000-0000-4000-8000-000000000001, the id that main later reads, so a change of
    // pattern must be made there too.
    const QString id =
        QStringLiteral("('00000000-0000-4000-8000-' || lpad(b::text, 12, '0'))::uuid");
    // Child 3 on day 7 gives 30007, padded to twelve digits. The ids stay distinct up to 10000
    // days; beyond that, day 10001 of child 0 would have the id of day 1 of child 1.
    const QString sessione = QStringLiteral(
        "('00000000-0000-4000-9000-' || lpad((b * 10000 + d)::text, 12, '0'))::uuid");
    // Child 0 is the one in the other class, so each series from 0 makes one child more than
    // asked. In these templates the SQL remainder needs its space: arg() would take "%4" for a
    // place marker, but leaves "% 4" alone. The bigint cast matters from day 25, where d *
    // 86400000 no longer fits a 32-bit integer. A closed session lasts 900000 ms; on every fourth
    // day the CASE has no branch to take and leaves the end NULL.
    QStringList sql{
        QStringLiteral("INSERT INTO numerillo.classi (id, nome) VALUES ('%1', 'Classe grande'), "
                       "('dddddddd-0000-4000-8000-000000000001', 'Altra'); "
                       "INSERT INTO numerillo.insegnanti VALUES ('maestra', '%1'), "
                       "('altro', 'dddddddd-0000-4000-8000-000000000001');")
            .arg(Classe),
        QStringLiteral("INSERT INTO numerillo.bambini (id, nome) SELECT %1, 'Bambino ' || b "
                       "FROM generate_series(0, %2) b")
            .arg(id)
            .arg(bambini),
        QStringLiteral("INSERT INTO numerillo.iscritti SELECT CASE WHEN b = 0 THEN "
                       "'dddddddd-0000-4000-8000-000000000001'::uuid ELSE '%1' END, %2 "
                       "FROM generate_series(0, %3) b")
            .arg(Classe, id)
            .arg(bambini),
        QStringLiteral("INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) "
                       "SELECT %1, %2, 1750000000000 + d * 86400000::bigint, "
                       "CASE WHEN d % 4 <> 0 THEN 1750000000000 + d * 86400000::bigint + 900000 "
                       "END "
                       "FROM generate_series(0, %3) b, generate_series(1, %4) d")
            .arg(sessione, id)
            .arg(bambini)
            .arg(giorni)};
    // Five children to a statement; with 30 the last batch holds child 30 alone. Tables repeat
    // every 10 drops and factors every 11, so 110 drops in a row meet every product once. A wrong
    // drop keeps the product asked for and moves the factor on by one: child 1, day 2, drop 1
    // gives 7 + 1 + 2 = 10, hence table 2, value 6, factor 4. Drop 2 gives 17, hence table 3,
    // value 12, factor 4, correct. Child 0 gets drops on its first five days only.
    for (int primo = 0; primo <= bambini; primo += 5)
        sql << QStringLiteral(
                   "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, "
                   "fattore, valore, esatta, mezzo, durata_ms, prima) "
                   "SELECT gen_random_uuid(), %1, %2, "
                   "1750000000000 + d * 86400000::bigint + k * 2000, 1 + k % 10, "
                   "CASE WHEN (k * 7 + b + d) % 10 = 0 THEN (k + d + 1) % 11 ELSE (k + d) % 11 "
                   "END, "
                   "(1 + k % 10) * ((k + d) % 11), (k * 7 + b + d) % 10 <> 0, 'mouse', 1500, "
                   "k % 3 <> 2 "
                   "FROM generate_series(%3, %4) b, generate_series(1, %5) d, "
                   "generate_series(1, %6) k WHERE b > 0 OR d <= 5")
                   .arg(sessione, id)
                   .arg(primo)
                   .arg(std::min(bambini, primo + 4))
                   .arg(giorni)
                   .arg(gocce);
    // Last, so that the planner's statistics describe the full tables, and a statement of its own
    // because PostgreSQL refuses VACUUM inside a transaction.
    sql << QStringLiteral("VACUUM ANALYZE");
    return sql;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption bambini(QStringLiteral("bambini"), QStringLiteral("Children."),
                                     QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption giorni(QStringLiteral("giorni"), QStringLiteral("Days each."),
                                    QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption gocce(QStringLiteral("gocce"), QStringLiteral("Drops a day."),
                                   QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption giri(QStringLiteral("giri"), QStringLiteral("Timed runs."),
                                  QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption spiega(QStringLiteral("spiega"),
                                    QStringLiteral("Print the first drops' query plan."));
    parser.addOptions({bambini, giorni, gocce, giri, spiega});
    parser.process(app);

    ServerProva server;
    if (!server.avvia()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errore()));
        return 1;
    }
    // The login names are the ones riempimento writes into insegnanti, which ties each teacher to
    // a class.
    if (!server.creaLogin(QStringLiteral("maestra"), QStringLiteral("m-segreta"),
                          QStringLiteral("numerillo_insegnante")) ||
        !server.creaLogin(QStringLiteral("altro"), QStringLiteral("a-segreta"),
                          QStringLiteral("numerillo_insegnante"))) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errore()));
        return 1;
    }
    QElapsedTimer tempo;
    tempo.start();
    // The statements build on one another, so the first that fails ends the run.
    for (const QString &sql :
         riempimento(parser.value(bambini).toInt(), parser.value(giorni).toInt(),
                     parser.value(gocce).toInt())) {
        bool ok = false;
        const QString uscita = server.psql(sql, QStringLiteral("tecnico"), &ok);
        if (!ok) {
            std::fprintf(stderr, "riempimento: %s\n", qPrintable(uscita));
            return 1;
        }
    }
    const QString righe =
        server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce")).trimmed();
    // The time covers every statement of the fill, the final VACUUM ANALYZE and the count just
    // above.
    std::printf("gocce sul server: %s, riempite in %.1f s\n", qPrintable(righe),
                tempo.elapsed() / 1000.0);

    // The kept sums against the drops themselves.
    const QString daGocce =
        server.psql(QStringLiteral("SELECT count(*) || '/' || count(*) FILTER (WHERE esatta) "
                                   "FROM numerillo.gocce WHERE prima"));
    // Written as tries/right, like the count above, so the two compare as text. Over no rows sum()
    // gives NULL rather than 0, so a run without first drops cannot match "0/0".
    const QString daSomme = server.psql(QStringLiteral(
        "SELECT sum(prove) || '/' || sum(giuste) FROM numerillo.prime_per_prodotto"));
    std::printf("prime gocce: %s contate, %s nelle somme\n", qPrintable(daGocce),
                qPrintable(daSomme));
    // Timing reads of sums that disagree with the drops would measure the wrong data.
    if (daGocce != daSomme)
        return 1;

    QString errore;
    // The first argument names the Qt connection; both readers and the closing lines at the end
    // find it by that name.
    if (!prova::riuscito(apriServer(QStringLiteral("maestra"),
                                    conninfoServer(server.conninfo(QStringLiteral("maestra")))),
                         errore)) {
        std::fprintf(stderr, "connessione: %s\n", qPrintable(errore));
        return 1;
    }
    int esito = 0;
    {
        // The readers live in this inner block so that they are gone before the connection is
        // removed.
        const LetturaClasse lettura(QStringLiteral("maestra"));
        std::vector<double> tutto, prime, mancati;
        for (int giro = 0; giro < parser.value(giri).toInt(); ++giro) {
            QElapsedTimer t;
            t.start();
            // One timer runs through all three reads and the differences give each part: readings
            // of 40, 55 and 62 ms mean 40 for the whole, 15 for the rows and 7 for the most
            // missed.
            const FigureClasse f = lettura.figure(Classe, 10);
            const double a = t.nsecsElapsed() / 1e6;
            const QList<RigaClasse> r = lettura.righe(Classe);
            const double b = t.nsecsElapsed() / 1e6;
            const QList<Mancato> m = lettura.piuMancati(Classe, 10);
            const double c = t.nsecsElapsed() / 1e6;
            // Checked after the last reading, so the comparisons are not timed. The row count must
            // be exactly the children asked for: one more would mean the other class's child is
            // showing. The separate reads must also agree with the combined one.
            if (!lettura.errore().isEmpty() || f.righe.size() != parser.value(bambini).toInt() ||
                f.mancati.isEmpty() || r != f.righe || m != f.mancati) {
                std::fprintf(stderr, "lettura: %s\n", qPrintable(lettura.errore()));
                esito = 1;
                break;
            }
            tutto.push_back(a);
            prime.push_back(b - a);
            mancati.push_back(c - b);
        }
        // Takes its own copy, since sorting would otherwise reorder the caller's samples. The
        // median is the element at size / 2: the fourth of 7, or the upper of the middle two when
        // the number is even. With no samples it prints nothing, as front() needs at least one.
        const auto stampa = [](const char *nome, std::vector<double> v) {
            if (v.empty())
                return;
            std::sort(v.begin(), v.end());
            std::printf("%-22s min %7.1f ms  mediana %7.1f ms  max %7.1f ms\n", nome, v.front(),
                        v[v.size() / 2], v.back());
        };
        stampa("classe intera", tutto);
        stampa("  prime gocce", prime);
        stampa("  piu' sbagliati", mancati);

        // One child's view, as "Vedi bambino" reads it.
        const QString bambino = QStringLiteral("00000000-0000-4000-8000-000000000001");
        const LetturaBambino uno(QStringLiteral("maestra"));
        std::vector<double> vista, griglia, punteggi, sbagliati, giorniGiocati;
        // Skipped altogether once the class reads have failed.
        for (int giro = 0; giro < parser.value(giri).toInt() && esito == 0; ++giro) {
            QElapsedTimer t;
            t.start();
            const DatiProgressi d = leggiProgressi(uno, bambino, 10);
            const double a = t.nsecsElapsed() / 1e6;
            // The results of the single reads are dropped; only their times are wanted, and the
            // combined read is the one checked.
            uno.griglia(bambino);
            const double b = t.nsecsElapsed() / 1e6;
            uno.punteggi(bambino);
            const double c = t.nsecsElapsed() / 1e6;
            uno.piuMancati(bambino, 10);
            const double e = t.nsecsElapsed() / 1e6;
            uno.tempoPerGiorno(bambino);
            const double g = t.nsecsElapsed() / 1e6;
            // The child has one session for each day of the fill, closed or not, so a missing day
            // means that a session was lost on the way.
            if (!d.errore.vuoto() || d.giorni.size() != parser.value(giorni).toInt() ||
                d.mancati.isEmpty()) {
                std::fprintf(stderr, "bambino: %s\n", qPrintable(d.errore.testo));
                esito = 1;
                break;
            }
            vista.push_back(a);
            griglia.push_back(b - a);
            punteggi.push_back(c - b);
            sbagliati.push_back(e - c);
            giorniGiocati.push_back(g - e);
        }
        stampa("un bambino", vista);
        stampa("  griglia", griglia);
        stampa("  punteggi", punteggi);
        stampa("  piu' sbagliati", sbagliati);
        stampa("  tempo per giorno", giorniGiocati);
    }
    // Kept after the timed runs because ANALYZE really executes the queries and would warm the
    // server's caches for them.
    if (parser.isSet(spiega)) {
        const QString prime =
            QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) SELECT p.bambino, p.tabella, p.valore, "
                           "p.prove, p.giuste "
                           "FROM numerillo.prime_per_prodotto p JOIN numerillo.iscritti i "
                           "ON i.bambino = p.bambino WHERE i.classe = '%1'")
                .arg(Classe);
        // As the owner: the teacher reads through functions, whose plans EXPLAIN does not show.
        std::printf("%s\n", qPrintable(server.psql(prime, QStringLiteral("tecnico"))));
        // The child's days: the one query of his view that reaches the drops.
        const QString giorniSql =
            QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) SELECT count(*), sum(greatest(0, "
                           "coalesce(s.fine_ms, (SELECT max(g.quando_ms) FROM numerillo.gocce g "
                           "WHERE g.sessione = s.id), s.inizio_ms) - s.inizio_ms)) "
                           "FROM numerillo.sessioni s "
                           "WHERE s.bambino = '00000000-0000-4000-8000-000000000001'");
        // An open session is measured to its last drop: with 300 drops 2000 ms apart that is
        // 600000 ms. A session with neither an end nor drops counts as zero.
        std::printf("%s\n", qPrintable(server.psql(giorniSql, QStringLiteral("tecnico"))));
    }
    // The false keeps Qt from reopening the connection just to close it. The temporary handle is
    // gone by the end of this statement, as removeDatabase() requires.
    QSqlDatabase::database(QStringLiteral("maestra"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("maestra"));
    return esito;
}
