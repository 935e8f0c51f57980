// The teacher's view of a big class on the school's server: one class of children who
// played every day for months, filled on the server's own side by its owner, then the
// figures the class window reads (children by tables, the 110 products, the products
// missed most) timed under a teacher's login, row-level security and all.
//
//   numerillo_classe_bench [--bambini 30] [--giorni 200] [--gocce 300] [--giri 7]
#include "Connessione.h"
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

const QString Classe = QStringLiteral("cccccccc-0000-4000-8000-000000000001");

// Everything generated in SQL: ids from the child's and day's numbers, a tenth of the
// drops wrong, two in three drops the first of their tile. A second class of one child
// stays out of the teacher's sight.
QString riempimento(int bambini, int giorni, int gocce) {
    return QStringLiteral(R"(
INSERT INTO numerillo.classi (id, nome) VALUES ('%1', 'Classe grande'),
    ('dddddddd-0000-4000-8000-000000000001', 'Altra');
INSERT INTO numerillo.insegnanti VALUES ('maestra', '%1'),
    ('altro', 'dddddddd-0000-4000-8000-000000000001');
INSERT INTO numerillo.bambini (id, nome)
    SELECT ('00000000-0000-4000-8000-' || lpad(b::text, 12, '0'))::uuid, 'Bambino ' || b
    FROM generate_series(0, %2) b;
INSERT INTO numerillo.iscritti
    SELECT CASE WHEN b = 0 THEN 'dddddddd-0000-4000-8000-000000000001'::uuid ELSE '%1' END,
           ('00000000-0000-4000-8000-' || lpad(b::text, 12, '0'))::uuid
    FROM generate_series(0, %2) b;
INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms)
    SELECT ('00000000-0000-4000-9000-' || lpad((b * 10000 + d)::text, 12, '0'))::uuid,
           ('00000000-0000-4000-8000-' || lpad(b::text, 12, '0'))::uuid,
           1750000000000 + d * 86400000::bigint, 1750000000000 + d * 86400000::bigint + 900000
    FROM generate_series(0, %2) b, generate_series(1, %3) d;
INSERT INTO numerillo.gocce
    (id, sessione, bambino, quando_ms, tabella, fattore, valore, esatta, mezzo, durata_ms, prima)
    SELECT gen_random_uuid(),
           ('00000000-0000-4000-9000-' || lpad((b * 10000 + d)::text, 12, '0'))::uuid,
           ('00000000-0000-4000-8000-' || lpad(b::text, 12, '0'))::uuid,
           1750000000000 + d * 86400000::bigint + k * 2000,
           1 + k % 10, CASE WHEN (k * 7 + b + d) % 10 = 0 THEN (k + d + 1) % 11 ELSE (k + d) % 11 END,
           (1 + k % 10) * ((k + d) % 11), (k * 7 + b + d) % 10 <> 0, 'mouse', 1500, k % 3 <> 2
    FROM generate_series(0, %2) b, generate_series(1, %3) d, generate_series(1, %4) k
    WHERE b > 0 OR d <= 5;
ANALYZE;
)")
        .arg(Classe)
        .arg(bambini)
        .arg(giorni)
        .arg(gocce);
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
    parser.addOptions({bambini, giorni, gocce, giri});
    parser.process(app);

    ServerProva server;
    if (!server.avvia()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errore()));
        return 1;
    }
    if (!server.creaLogin(QStringLiteral("maestra"), QStringLiteral("m-segreta"),
                          QStringLiteral("numerillo_insegnante")) ||
        !server.creaLogin(QStringLiteral("altro"), QStringLiteral("a-segreta"),
                          QStringLiteral("numerillo_insegnante"))) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errore()));
        return 1;
    }
    QElapsedTimer tempo;
    tempo.start();
    bool ok = false;
    const QString uscita =
        server.psql(riempimento(parser.value(bambini).toInt(), parser.value(giorni).toInt(),
                                parser.value(gocce).toInt()),
                    QStringLiteral("tecnico"), &ok);
    if (!ok) {
        std::fprintf(stderr, "riempimento: %s\n", qPrintable(uscita));
        return 1;
    }
    const QString righe =
        server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce")).trimmed();
    std::printf("gocce sul server: %s, riempite in %.1f s\n", qPrintable(righe),
                tempo.elapsed() / 1000.0);

    QString errore;
    if (!apriServer(QStringLiteral("maestra"),
                    conninfoServer(server.conninfo(QStringLiteral("maestra"))), &errore)) {
        std::fprintf(stderr, "connessione: %s\n", qPrintable(errore));
        return 1;
    }
    int esito = 0;
    {
        const LetturaClasse lettura(QStringLiteral("maestra"));
        std::vector<double> tutto, perTabelle, prodotti, mancati;
        for (int giro = 0; giro < parser.value(giri).toInt(); ++giro) {
            QElapsedTimer t;
            t.start();
            const QList<RigaClasse> r = lettura.righe(Classe);
            const double a = t.nsecsElapsed() / 1e6;
            const Griglia g = lettura.griglia(Classe);
            const double b = t.nsecsElapsed() / 1e6;
            const QList<Mancato> m = lettura.piuMancati(Classe, 10);
            const double c = t.nsecsElapsed() / 1e6;
            if (!lettura.errore().isEmpty() || r.size() != parser.value(bambini).toInt() ||
                m.isEmpty()) {
                std::fprintf(stderr, "lettura: %s\n", qPrintable(lettura.errore()));
                esito = 1;
                break;
            }
            perTabelle.push_back(a);
            prodotti.push_back(b - a);
            mancati.push_back(c - b);
            tutto.push_back(c);
        }
        const auto stampa = [](const char *nome, std::vector<double> v) {
            if (v.empty())
                return;
            std::sort(v.begin(), v.end());
            std::printf("%-22s min %7.1f ms  mediana %7.1f ms  max %7.1f ms\n", nome, v.front(),
                        v[v.size() / 2], v.back());
        };
        stampa("bambini x tabelline", perTabelle);
        stampa("110 prodotti", prodotti);
        stampa("piu' sbagliati", mancati);
        stampa("classe intera", tutto);
    }
    QSqlDatabase::database(QStringLiteral("maestra"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("maestra"));
    return esito;
}
