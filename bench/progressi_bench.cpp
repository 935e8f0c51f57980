// The grown-up's view on a large store: the queries of one child and the view's first
// complete frame, each several times, printed as fastest, median and slowest.
//   numerillo_progressi_bench genera FILE [bambini] [anni]  a store of made-up play
//   numerillo_progressi_bench migra FILE                    the time of opening an older store
//   numerillo_progressi_bench misura FILE [volte]           the figures (run under a display;
//                                                           the frame is timed on core 0)
//   numerillo_progressi_bench mostra FILE                   the window, for screenshots
//   numerillo_progressi_bench chi-gioca FILE                the "Chi gioca?" window
//   numerillo_progressi_bench pdf FILE OUT.pdf              the first child's printout
#include "Archivio.h"
#include "ChiGioca.h"
#include "ElencoBambini.h"
#include "GestioneBambini.h"
#include "LetturaProgressi.h"
#include "ParoleArchivio.h"
#include "PrimoFotogramma.h"
#include "Progressi.h"
#include "StampaProgressi.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <random>

// The schema is compiled into the store's static library: pulled in by name.
static void includiSchema() {
    // Q_INIT_RESOURCE declares a function of the global namespace, so it has to be expanded in a
    // function outside `numerillo` and the unnamed namespace. Without the call the linker may drop
    // the resource's object from the static library.
    Q_INIT_RESOURCE(store);
}

using namespace numerillo;

namespace {

// The one connection name of this program: apriArchivio opens the store under it, and the queries,
// the readers and the window are handed the same name.
const QString Connessione = QStringLiteral("bench");

QString uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Made-up play: each child plays on about 3 days in 7, one session a day of a few tables;
// every tile is dropped once first and, when wrong, again until right.
int genera(const QString &percorso, int bambini, double anni) {
    // Starts from an empty file, so a second run replaces the made-up store instead of adding to
    // it. When there is no file yet, remove just returns false.
    QFile::remove(percorso);
    const StatoArchivio stato = apriArchivio(percorso, Connessione);
    if (!stato.pronto()) {
        std::fprintf(stderr, "%s\n", qPrintable(testoPer(stato)));
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::database(Connessione);
    // Speed over durability, for this connection: no waiting for the disk, the rollback journal in
    // memory, and a cache of 200000 KiB (a negative size counts KiB, not pages). A crash halfway
    // can ruin the file, which can simply be generated again. These must come before the first
    // transaction, since SQLite does not change the first two inside one.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -200000"));
    // A fixed seed repeats the same skills, days and mistakes at each run with the same arguments;
    // only the ids differ, because uuid() does not draw from this generator.
    std::mt19937 rng(20261217);
    const qint64 fine = QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 giorno = 24LL * 3600 * 1000;
    // Whole days only: 5 years are 1825 days, half a year is 182. With 0 the start equals the end,
    // so the loop over the days never runs.
    const qint64 inizio = fine - qint64(anni * 365) * giorno;
    QSqlQuery b(db), s(db), g(db), t(db), fin(db);
    bool ok = true;
    // Prepared once and run again with new values for each row. The INSERTs name no columns, so
    // the order of the addBindValue calls below must follow the order of the columns in the
    // schema.
    b.prepare(QStringLiteral("INSERT INTO bambini VALUES (?, ?, ?, ?)"));
    s.prepare(QStringLiteral("INSERT INTO sessioni VALUES (?, ?, ?, ?)"));
    g.prepare(QStringLiteral("INSERT INTO gocce VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    t.prepare(QStringLiteral("INSERT INTO tabelle_finite VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    fin.prepare(QStringLiteral("UPDATE sessioni SET fine_ms = ? WHERE id = ?"));
    const QStringList mezzi{QStringLiteral("mouse"), QStringLiteral("tastiera"),
                            QStringLiteral("tocco")};
    qint64 gocce = 0, tabelle = 0;
    GestioneBambini(Connessione, percorsoElenco(percorso)).predefinito();
    for (int n = 0; n < bambini; ++n) {
        // One transaction per child: outside one, SQLite would commit each row by itself, which is
        // far slower for this many rows.
        db.transaction();
        const QString id = uuid();
        b.addBindValue(id);
        // Padded to two digits ("Bambino 01"), so that up to 99 children sort by name in the order
        // they were made.
        b.addBindValue(QStringLiteral("Bambino %1").arg(n + 1, 2, 10, QLatin1Char('0')));
        b.addBindValue(inizio);
        b.addBindValue(0);
        // exec() stands on the left of && so that it runs even after an earlier failure; `ok` once
        // false stays false, and is looked at once, at the end of the child.
        ok = b.exec() && ok;
        // Each child has its own skill, growing over the years.
        const double bravura = std::uniform_real_distribution<double>(0.5, 0.8)(rng);
        for (qint64 d = inizio; d < fine; d += giorno) {
            // Draws 0 to 6 and plays on 0, 1 and 2: three days in seven on average.
            if (std::uniform_int_distribution<int>(0, 6)(rng) >= 3)
                continue;
            // Grows in a straight line from 0 on the first day to just under 0.2 on the last. The
            // divisor is not zero here, because this body runs only when the start is before the
            // end.
            const double crescita = 0.2 * double(d - inizio) / double(fine - inizio);
            const QString sessione = uuid();
            // The session's clock: it starts on a full hour from 14 to 19 UTC and from then on
            // moves only forward, by the time of each drop.
            qint64 ora = d + std::uniform_int_distribution<qint64>(14, 19)(rng) * 3600000;
            const qint64 avvio = ora;
            const int quante = std::uniform_int_distribution<int>(4, 12)(rng);
            s.addBindValue(sessione); // before its drops, which refer to it
            s.addBindValue(id);
            s.addBindValue(avvio);
            // A typed null, stored as NULL: the session's end is not known yet, and `fin` writes
            // it after the last table.
            s.addBindValue(QVariant(QMetaType::fromType<qint64>()));
            ok = s.exec() && ok;
            for (int k = 0; k < quante; ++k) {
                const int tab = std::uniform_int_distribution<int>(1, 10)(rng);
                int tentativi = 0, errori = 0;
                // A table starts at the last drop of the one before, with no pause between them,
                // so its duration below is the sum of its own drops' times.
                const qint64 inizioTabella = ora;
                for (int f = 0; f <= 10; ++f) {
                    bool prima = true;
                    // Ends at the first right drop. Even the hardest case gets there: the lowest
                    // skill 0.5 on the first day with 9 x 10 gives 0.5 - 0.27 = 0.23 chance at
                    // each try. At the other end the sum can pass 1 (0.8 + 0.2 + 0.15), and then
                    // the drop is right at once.
                    for (;;) {
                        // Big products are harder; the tables of 1, 2, 5 and 10 easier.
                        const double facile = (tab == 1 || tab == 2 || tab == 5 || tab == 10)
                                                  ? 0.15
                                                  : -0.3 * (tab * f) / 100.0;
                        const bool giusta = std::uniform_real_distribution<double>(0, 1)(rng) <
                                            bravura + crescita + facile;
                        int fattore = f;
                        // A wrong drop lands on another row: adding 1 to 10 modulo 11 can never
                        // give `f` back. With f = 8 and a draw of 5, (8 + 5) % 11 = 2.
                        if (!giusta)
                            fattore = (f + std::uniform_int_distribution<int>(1, 10)(rng)) % 11;
                        // Moved on before the row is bound, so each drop is 1.5 to 6 s after the
                        // one before and no two in a session share a time.
                        ora += std::uniform_int_distribution<qint64>(1500, 6000)(rng);
                        g.addBindValue(uuid());
                        g.addBindValue(sessione);
                        g.addBindValue(id);
                        g.addBindValue(ora);
                        g.addBindValue(tab);
                        g.addBindValue(fattore);
                        // The value is the tile's own, while `fattore` is the row it was dropped
                        // on. The tile 56 of the table of 7 dropped on row 2 is stored as 7, 2, 56
                        // and wrong.
                        g.addBindValue(tab * f);
                        g.addBindValue(giusta ? 1 : 0);
                        // `gocce` is the count before this drop, so the three input means take
                        // turns over the whole store, across tables and children.
                        g.addBindValue(mezzi[int(gocce % 3)]);
                        g.addBindValue(1500);
                        // Set only on the first try of this tile; the tries that follow a mistake
                        // carry 0.
                        g.addBindValue(prima ? 1 : 0);
                        ok = g.exec() && ok;
                        ++gocce;
                        ++tentativi;
                        prima = false;
                        if (giusta)
                            break;
                        ++errori;
                    }
                }
                t.addBindValue(uuid());
                t.addBindValue(sessione);
                t.addBindValue(id);
                t.addBindValue(ora);
                t.addBindValue(tab);
                t.addBindValue(tentativi);
                t.addBindValue(errori);
                t.addBindValue(11);
                // The score in whole numbers: 3 mistakes on the 11 tiles give 100 - 300 / 11 = 100
                // - 27 = 73. Tiles can be missed repeatedly, so 12 mistakes would give -9, and the
                // clamp keeps it at 0.
                t.addBindValue(std::clamp(100 - errori * 100 / 11, 0, 100));
                t.addBindValue(ora - inizioTabella);
                ok = t.exec() && ok;
                ++tabelle;
            }
            // The session closes 5 s after its last drop.
            fin.addBindValue(ora + 5000);
            fin.addBindValue(sessione);
            ok = fin.exec() && ok;
        }
        // Returning before the commit leaves this child's rows out of the store; the children
        // committed earlier stay in it.
        if (!ok) {
            std::fprintf(stderr, "%s %s %s %s\n", qPrintable(b.lastError().text()),
                         qPrintable(s.lastError().text()), qPrintable(g.lastError().text()),
                         qPrintable(t.lastError().text()));
            return 1;
        }
        if (!db.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        std::printf("bambino %d: %lld gocce finora\n", n + 1, gocce);
        std::fflush(stdout);
    }
    // Gives SQLite's query planner statistics on the finished tables, so it has to follow the last
    // insert.
    QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    // The children went in by plain SQL, not through GestioneBambini, so the list is refreshed
    // once they are all there. `chi-gioca` reads its children from that same path.
    GestioneBambini(Connessione, percorsoElenco(percorso)).aggiornaElenco();
    std::printf("%lld gocce, %lld tabelle finite in %s\n", gocce, tabelle, qPrintable(percorso));
    return 0;
}

// Where the window is on the screen, for cropping a screenshot: "x y width height".
void dove(const QWidget &finestra) {
    // The frame's rectangle, with the window manager's title bar and borders, which is why it is
    // asked for after the first frame. The flush matters because the program goes on running, and
    // a script reading through a pipe would otherwise wait for the line.
    const QRect r = finestra.frameGeometry();
    std::printf("%d %d %d %d\n", r.x(), r.y(), r.width(), r.height());
    std::fflush(stdout);
}

// Sorts its own copy, so the caller's list keeps the order of the runs. The list must not be
// empty. With 9 runs the median is the fifth; with an even number it is the upper of the two
// middle ones.
QString spread(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("min %1  median %2  max %3 ms (%4 runs)")
        .arg(ms.first(), 0, 'f', 1)
        .arg(ms[ms.size() / 2], 0, 'f', 1)
        .arg(ms.last(), 0, 'f', 1)
        .arg(ms.size());
}

template <typename F> QList<double> tempi(int volte, F f) {
    QList<double> ms;
    for (int i = 0; i < volte; ++i) {
        QElapsedTimer orologio;
        orologio.start();
        f();
        ms << double(orologio.nsecsElapsed()) / 1e6;
    }
    return ms;
}

// Two kinds of figures: the queries are timed inside this process on one open connection, then the
// first frame in new processes, for which `programma` is the path of this same executable.
int misura(const QString &programma, const QString &percorso, int volte) {
    {
        const StatoArchivio stato = apriArchivio(percorso, Connessione);
        if (!stato.pronto()) {
            std::fprintf(stderr, "%s\n", qPrintable(testoPer(stato)));
            return 1;
        }
        const LetturaProgressi lettura(Connessione);
        // The child the view shows first: the first named one.
        std::optional<QString> uno;
        for (const Bambino &b : lettura.bambini())
            if (!b.predefinito && !uno)
                uno = b.id;
        QSqlQuery q(QSqlDatabase::database(Connessione));
        // The store must hold at least one named child, since `uno` is dereferenced here. In
        // SQLite a comparison yields 0 or 1, so the SUM counts that child's drops.
        q.exec(QStringLiteral("SELECT COUNT(*), SUM(bambino = '%1') FROM gocce").arg(*uno));
        q.next();
        std::printf("store: %lld drops, %lld of the child measured\n", q.value(0).toLongLong(),
                    q.value(1).toLongLong());
        // An empty optional asks for every child, a filled one for that child alone. The results
        // are thrown away: what is timed is the whole call, not just the SQL. The functions refer
        // to locals of this block and must not outlive it.
        const std::pair<const char *, std::function<void()>> prove[] = {
            {"grid, one child",
             [&] {
                 lettura.griglia(uno);
             }},
            {"chart, one child",
             [&] {
                 lettura.punteggi(uno);
             }},
            {"missed, one child",
             [&] {
                 lettura.piuMancati(uno, 10);
             }},
            {"days, one child",
             [&] {
                 lettura.tempoPerGiorno(uno);
             }},
            {"grid, every child",
             [&] {
                 lettura.griglia(std::nullopt);
             }},
            {"chart, every child",
             [&] {
                 lettura.punteggi(std::nullopt);
             }},
            {"missed, every child",
             [&] {
                 lettura.piuMancati(std::nullopt, 10);
             }},
            {"days, every child",
             [&] {
                 lettura.tempoPerGiorno(std::nullopt);
             }},
        };
        for (const auto &[nome, prova] : prove) {
            prova(); // the first run reads the pages into the cache
            std::printf("%-22s %s\n", nome, qPrintable(spread(tempi(volte, prova))));
        }
        // What choosing "Tutti i bambini" reads: every figure of every child together
        // (target: under 500 ms on five years of play).
        const auto tutti = [&] {
            leggiProgressi(lettura, std::nullopt, 10);
        };
        tutti();
        std::printf("%-22s %s\n", "Tutti i bambini", qPrintable(spread(tempi(volte, tutti))));
    }
    // Only after the block above has closed, because Qt wants no query or handle alive on a
    // connection that is removed. The processes started below open the store for themselves.
    QSqlDatabase::removeDatabase(Connessione);

    // The first complete frame: a new process on core 0 each time, from its start to the
    // window painted with every figure.
    QList<double> interni, esterni;
    for (int i = 0; i < volte; ++i) {
        QProcess p;
        QElapsedTimer orologio;
        // Started before the process is, so the outer time includes starting taskset, loading the
        // program and its exit; the inner one begins only in the child's main.
        orologio.start();
        p.start(QStringLiteral("taskset"), {QStringLiteral("-c"), QStringLiteral("0"), programma,
                                            QStringLiteral("fotogramma"), percorso});
        // waitForFinished is false both when taskset cannot be started and when a minute passes.
        // One failed run gives up the whole measure rather than mixing in a missing figure.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "first frame run failed: %s\n",
                         p.readAllStandardError().constData());
            return 1;
        }
        esterni << double(orologio.nsecsElapsed()) / 1e6;
        // The child's whole output is read as one number, so the `fotogramma` command must print
        // nothing else on standard output.
        interni << QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
    }
    std::printf("%-22s %s\n", "first frame (in main)", qPrintable(spread(interni)));
    std::printf("%-22s %s\n", "first frame (launch)", qPrintable(spread(esterni)));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QElapsedTimer dalLancio;
    // First of all, because `fotogramma` reports the time from this point.
    dalLancio.start();
    includiSchema();
    // Collected by hand because QCoreApplication::arguments() needs an application object, and
    // which kind to create depends on the command.
    const QStringList argomenti = [&] {
        QStringList a;
        for (int i = 0; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    // value() gives an empty string when the argument is missing, so one check of the file, which
    // comes second, also catches a missing command.
    const QString comando = argomenti.value(1);
    const QString percorso = argomenti.value(2);
    if (percorso.isEmpty()) {
        std::fprintf(stderr, "usage: %s genera|misura|mostra|chi-gioca FILE [...]\n", argv[0]);
        return 2;
    }
    if (comando == QLatin1String("migra")) {
        // The opening of a store written by an older version: its missing schema steps
        // (the sums of version 4 are filled from every drop), timed once.
        QCoreApplication app(argc, argv);
        QElapsedTimer orologio;
        orologio.start();
        const StatoArchivio stato = apriArchivio(percorso, Connessione);
        std::printf("opened and migrated in %.1f ms: %s\n", double(orologio.nsecsElapsed()) / 1e6,
                    stato.pronto() ? "ready" : qPrintable(testoPer(stato)));
        return stato.pronto() ? 0 : 1;
    }
    if (comando == QLatin1String("genera")) {
        // Writing the store needs no window, so a core application is enough and this runs without
        // a display; the same holds for `migra`.
        QCoreApplication app(argc, argv);
        return genera(percorso, argomenti.value(3, QStringLiteral("30")).toInt(),
                      argomenti.value(4, QStringLiteral("5")).toDouble());
    }
    QApplication app(argc, argv);
    if (comando == QLatin1String("misura"))
        return misura(QCoreApplication::applicationFilePath(), percorso,
                      argomenti.value(3, QStringLiteral("9")).toInt());
    if (comando == QLatin1String("chi-gioca")) {
        // Works from the list of children alone: the store itself is not opened for this window.
        ChiGioca finestra(leggiElenco(percorsoElenco(percorso)));
        finestra.show();
        finestra.activateWindow();
        dopoPrimoFotogramma(finestra, [&] { dove(finestra); });
        return app.exec();
    }
    const StatoArchivio stato = apriArchivio(percorso, Connessione);
    if (comando == QLatin1String("pdf")) {
        const LetturaProgressi lettura(Connessione);
        // The second entry of the list. With fewer than two entries value() gives an empty Bambino
        // instead of reading past the end.
        const Bambino b = lettura.bambini().value(1);
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(argomenti.value(3));
        const ProgressiDaStampare dati{b.nome, lettura.griglia(b.id), lettura.punteggi(b.id),
                                       lettura.piuMancati(b.id, 10), lettura.tempoPerGiorno(b.id)};
        return stampaProgressi(stampante, dati, QDateTime::currentDateTime()) ? 0 : 1;
    }
    // Reached by `mostra`, by `fotogramma` and by any command not recognised above. The state is
    // handed over whether the store is ready or not.
    Progressi finestra(stato, Connessione, percorsoElenco(percorso));
    // The mode misura starts in its child processes: it prints the milliseconds since the start of
    // main and quits, so that the parent, waiting for the exit, can go on.
    if (comando == QLatin1String("fotogramma"))
        dopoPrimoFotogramma(finestra, [&] {
            std::printf("%.1f\n", double(dalLancio.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    else
        dopoPrimoFotogramma(finestra, [&] { dove(finestra); });
    finestra.show();
    finestra.activateWindow();
    return app.exec();
}
