// Load on the school's server: PCs as processes on this machine, each with its own local
// store, recording drops at a child's pace through the game's recorder and sending them
// through the school PC's outbox to one local PostgreSQL. Checks that every row arrived exactly
// once and prints the rows per second at the server, the delay from drop to server (p50/p95) and
// how long a recording call took on the PC's side, run after run.
//
//   numerillo_invio_bench [--pc 30] [--gocce 500] [--passo-ms 300] [--giri 3] [--wal]
//                         [--pooler 20] [--avvio-s 0]
//
// With --pooler, the PCs reach the server through PgBouncer in transaction pooling, which
// may hold that many server connections: a large school's set-up, more PCs than the
// server's 100 connections. With --avvio-s, the PCs are switched on one after another over
// that many seconds, as a school's are in the morning, instead of all in the same instant.
#include "ArchivioProva.h"
#include "Connessione.h"
#include "PoolerProva.h"
#include "Registratore.h"
#include "ScuolaPc.h"
#include "ServerProva.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

qint64 cpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Giro {
    double righeAlSecondo = 0;
    double p50 = 0, p95 = 0;      // ms from drop to server
    double chiamataMaxUs = 0;     // slowest recording call on any PC, wall clock
    double chiamataMedianaUs = 0; // the median PC's median recording call
    double cpuMaxUs = 0;          // the slowest call's processor time: what the call itself
                                  // cost, without the time the process was not running
    bool esatto = false;
    int finitiMale = 0; // PCs that did not end with exit code 0 (a crash, a timeout)
};

bool codaAccesa(QSqlDatabase &db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM invio")) && q.next() &&
           q.value(0).toInt() > 0;
}

// One simulated PC, on the game's own path: the recorder (its writer thread, the outbox
// queue filled in the same transaction as each row) and the school PC's sender woken after
// every row. Records `gocce` drops `passoMs` apart (±50%), closes the game, then waits
// until the outbox is empty. Prints the median and slowest recording call in µs.
int pc(const QString &percorso, const QString &conninfo, int gocce, int passoMs, bool wal) {
    OpzioniArchivio o;
    o.giornale = wal ? QStringLiteral("wal") : QStringLiteral("delete");
    Registratore registratore(percorso, o);
    std::unique_ptr<ScuolaPc> scuola;
    if (!conninfo.isEmpty()) {
        scuola = std::make_unique<ScuolaPc>(conninfo, percorso, percorso + QStringLiteral(".json"));
        scuola->segui(registratore);
    }
    registratore.avvia();
    std::vector<qint64> chiamate; // µs of each recording call
    std::vector<qint64> cpu;      // and the processor time it took
    int fatte = 0;
    QTimer passo;
    passo.setSingleShot(true);
    const auto prossima = [&] {
        const int ms =
            passoMs > 0 ? passoMs / 2 + int(QRandomGenerator::global()->bounded(passoMs + 1)) : 0;
        passo.start(ms);
    };
    bool finito = false;
    QObject::connect(&passo, &QTimer::timeout, [&] {
        Goccia g;
        g.tabella = 1 + fatte % 10;
        g.fattore = fatte % 11;
        // A wrong tile is another of the table's own, as in the game.
        g.valore = g.tabella * (fatte % 4 != 0 ? *g.fattore : (*g.fattore + 1) % 11);
        g.esatta = fatte % 4 != 0;
        g.durataMs = 900;
        g.prima = true;
        QElapsedTimer chiamata;
        const qint64 cpu0 = cpuNs();
        chiamata.start();
        registratore.goccia(g);
        if (fatte % 11 == 10)
            registratore.tabellaFinita(TabellaFinita{g.tabella, 11, 3, 8, 73, 20000});
        chiamate.push_back(chiamata.nsecsElapsed() / 1000);
        cpu.push_back((cpuNs() - cpu0) / 1000);
        if (++fatte < gocce) {
            prossima();
            return;
        }
        // The game closes: the session's end lands, then the rest goes.
        registratore.chiudi(60000);
        finito = true;
        if (scuola && scuola->invio())
            scuola->invio()->sveglia();
    });
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pc"));
    db.setDatabaseName(percorso);
    QTimer controllo;
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        if (!finito)
            return;
        // Without a server (the baseline) the PC ends with its last drop; with one, once the
        // sender has turned the queue on (a slow start would find it empty before) and
        // emptied it.
        if (!scuola || (db.open() && codaAccesa(db) && inCoda(db) == 0)) {
            QCoreApplication::quit();
            return;
        }
        if (scuola->invio())
            scuola->invio()->sveglia();
    });
    controllo.start(100);
    prossima();
    QCoreApplication::exec();
    db.close();
    std::sort(chiamate.begin(), chiamate.end());
    std::printf("%lld %lld %lld\n", static_cast<long long>(chiamate[chiamate.size() / 2]),
                static_cast<long long>(chiamate.back()),
                static_cast<long long>(*std::max_element(cpu.begin(), cpu.end())));
    return 0;
}

QString idOrdinati(QSqlDatabase &db, const char *tabella) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT group_concat(id, ',') FROM (SELECT id FROM %1 ORDER BY id)")
               .arg(QLatin1String(tabella)));
    return q.next() ? q.value(0).toString() : QString();
}

bool giro(int quanti, int gocce, int passoMs, bool wal, bool senzaInvio, int pooler, int avvioMs,
          Giro &risultato) {
    ServerProva server(ServerProva::Opzioni{false, true});
    if (!server.avvia() || !server.creaLogin(QStringLiteral("pc_bench"), QStringLiteral("bench"),
                                             QStringLiteral("numerillo_pc"))) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errore()));
        return false;
    }
    PoolerProva bouncer(server, {{QStringLiteral("pc_bench"), QStringLiteral("bench")}}, pooler);
    if (pooler > 0 && !bouncer.avvia()) {
        std::fprintf(stderr, "pooler: %s\n", qPrintable(bouncer.errore()));
        return false;
    }
    QTemporaryDir cartella;
    const QString login = QStringLiteral("pc_bench");
    const QString conninfo =
        senzaInvio ? QString()
                   : conninfoServer(pooler > 0 ? bouncer.conninfo(login) : server.conninfo(login));
    std::vector<std::unique_ptr<QProcess>> processi;
    for (int i = 0; i < quanti; ++i) {
        if (i > 0 && avvioMs > 0)
            QThread::msleep(avvioMs / quanti);
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 QStringList{QStringLiteral("--figlio"),
                             cartella.filePath(QStringLiteral("pc%1.sqlite").arg(i)),
                             QStringLiteral("--conninfo"), conninfo, QStringLiteral("--gocce"),
                             QString::number(gocce), QStringLiteral("--passo-ms"),
                             QString::number(passoMs)} +
                     (wal ? QStringList{QStringLiteral("--wal")} : QStringList{}));
        processi.push_back(std::move(p));
    }
    bool tutti = true; // every PC ran to its end
    std::vector<double> mediane;
    for (auto &p : processi) {
        const bool finito = p->waitForFinished(30 * 60 * 1000);
        tutti = finito && tutti;
        if (!finito || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            ++risultato.finitiMale;
        const QList<QByteArray> tempi = p->readAllStandardOutput().trimmed().split(' ');
        if (tempi.size() == 3) {
            mediane.push_back(tempi[0].toDouble());
            risultato.chiamataMaxUs = std::max(risultato.chiamataMaxUs, tempi[1].toDouble());
            risultato.cpuMaxUs = std::max(risultato.cpuMaxUs, tempi[2].toDouble());
        }
    }
    if (!mediane.empty()) {
        std::sort(mediane.begin(), mediane.end());
        risultato.chiamataMedianaUs = mediane[mediane.size() / 2];
    }
    // Exactly once: the server's ids of each PC's rows are the PC's ids, table by table.
    // A PC that ends badly after its queue emptied has still sent every row: the rows are
    // checked whatever its exit.
    risultato.esatto = tutti;
    if (senzaInvio)
        return true;
    const char *tabelle[] = {"bambini", "sessioni", "gocce", "tabelle_finite"};
    for (int i = 0; i < quanti && risultato.esatto; ++i) {
        const QString nome = QStringLiteral("verifica%1").arg(i);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(cartella.filePath(QStringLiteral("pc%1.sqlite").arg(i)));
            db.open();
            QSqlQuery bambino(db);
            bambino.exec(QStringLiteral("SELECT id FROM bambini"));
            bambino.next();
            const QString id = bambino.value(0).toString();
            bambino.finish();
            for (const char *tabella : tabelle) {
                const QString colonna = qstrcmp(tabella, "bambini") == 0
                                            ? QStringLiteral("id")
                                            : QStringLiteral("bambino");
                const QString remoti =
                    server.psql(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id::text) "
                                               "FROM numerillo.%1 WHERE %2 = '%3'")
                                    .arg(QLatin1String(tabella), colonna, id));
                if (remoti != idOrdinati(db, tabella)) {
                    std::fprintf(stderr, "pc %d: %s differ\n", i, tabella);
                    risultato.esatto = false;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
    const QStringList cifre =
        server
            .psql(QStringLiteral(
                "WITH tutte AS (SELECT arrivato FROM numerillo.gocce UNION ALL "
                "SELECT arrivato FROM numerillo.sessioni UNION ALL SELECT arrivato FROM "
                "numerillo.tabelle_finite UNION ALL SELECT arrivato FROM numerillo.bambini), "
                "ritardi AS (SELECT extract(epoch FROM arrivato) * 1000 - quando_ms AS ms "
                "FROM numerillo.gocce) "
                "SELECT (SELECT count(*) / greatest(extract(epoch FROM max(arrivato) - "
                "min(arrivato)), 0.001) FROM tutte), "
                "(SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY ms) FROM ritardi), "
                "(SELECT percentile_cont(0.95) WITHIN GROUP (ORDER BY ms) FROM ritardi)"))
            .split(u'|');
    if (cifre.size() == 3) {
        risultato.righeAlSecondo = cifre[0].toDouble();
        risultato.p50 = cifre[1].toDouble();
        risultato.p95 = cifre[2].toDouble();
    }
    return true;
}

void riassumi(const char *nome, std::vector<double> valori, const char *unita) {
    std::sort(valori.begin(), valori.end());
    std::printf("  %-28s min %9.1f  median %9.1f  max %9.1f %s\n", nome, valori.front(),
                valori[valori.size() / 2], valori.back(), unita);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser opzioni;
    opzioni.addOptions(
        {{QStringLiteral("pc"), QStringLiteral("PCs"), QStringLiteral("n"), QStringLiteral("30")},
         {QStringLiteral("gocce"), QStringLiteral("drops per PC"), QStringLiteral("n"),
          QStringLiteral("500")},
         {QStringLiteral("passo-ms"), QStringLiteral("mean ms between drops"), QStringLiteral("ms"),
          QStringLiteral("300")},
         {QStringLiteral("giri"), QStringLiteral("runs"), QStringLiteral("n"), QStringLiteral("3")},
         {QStringLiteral("wal"), QStringLiteral("local stores in WAL mode")},
         {QStringLiteral("pooler"),
          QStringLiteral("through PgBouncer in transaction pooling, with this many server "
                         "connections"),
          QStringLiteral("n"), QStringLiteral("0")},
         {QStringLiteral("avvio-s"),
          QStringLiteral("switch the PCs on one after another over this many seconds"),
          QStringLiteral("s"), QStringLiteral("0")},
         {QStringLiteral("senza-invio"),
          QStringLiteral("record without sending: the recording calls' baseline")},
         {QStringLiteral("figlio"), QStringLiteral("run as one PC on this store"),
          QStringLiteral("file")},
         {QStringLiteral("conninfo"), QStringLiteral("the PC's connection"),
          QStringLiteral("conninfo")}});
    opzioni.process(app);
    const int gocce = opzioni.value(QStringLiteral("gocce")).toInt();
    const int passoMs = opzioni.value(QStringLiteral("passo-ms")).toInt();
    if (opzioni.isSet(QStringLiteral("figlio")))
        return pc(opzioni.value(QStringLiteral("figlio")),
                  opzioni.value(QStringLiteral("conninfo")), gocce, passoMs,
                  opzioni.isSet(QStringLiteral("wal")));

    const int quanti = opzioni.value(QStringLiteral("pc")).toInt();
    const int giri = opzioni.value(QStringLiteral("giri")).toInt();
    const bool wal = opzioni.isSet(QStringLiteral("wal"));
    const bool senzaInvio = opzioni.isSet(QStringLiteral("senza-invio"));
    const int pooler = opzioni.value(QStringLiteral("pooler")).toInt();
    const int avvioMs = opzioni.value(QStringLiteral("avvio-s")).toInt() * 1000;
    if (pooler > 0 && !PoolerProva::presente()) {
        std::fprintf(stderr, "pgbouncer is not installed\n");
        return 77;
    }
    std::printf("%d PCs x %d drops, one every %d ms on average, %d runs, local stores %s\n", quanti,
                gocce, passoMs, giri, wal ? "in WAL mode" : "with a rollback journal");
    if (pooler > 0)
        std::printf("each PC with its own connection to PgBouncer in transaction pooling, %d "
                    "server connections at most\n",
                    pooler);
    if (avvioMs > 0)
        std::printf("the PCs switched on one after another over %d s\n", avvioMs / 1000);
    std::vector<double> righe, p50, p95, mediane, chiamate, cpu;
    bool esatto = true;
    for (int i = 0; i < giri; ++i) {
        Giro g;
        if (!giro(quanti, gocce, passoMs, wal, senzaInvio, pooler, avvioMs, g))
            return 1;
        std::printf("run %d: %s, %.1f rows/s at the server, drop to server p50 %.1f ms p95 %.1f "
                    "ms, recording call median %.0f us, slowest %.0f us (processor time of the "
                    "most costly %.0f us)\n",
                    i + 1, g.esatto ? "every row once" : "ROWS LOST OR DOUBLED", g.righeAlSecondo,
                    g.p50, g.p95, g.chiamataMedianaUs, g.chiamataMaxUs, g.cpuMaxUs);
        std::fflush(stdout);
        if (g.finitiMale > 0)
            std::printf("run %d: %d PCs did not end well\n", i + 1, g.finitiMale);
        esatto = esatto && g.esatto && g.finitiMale == 0;
        righe.push_back(g.righeAlSecondo);
        p50.push_back(g.p50);
        p95.push_back(g.p95);
        mediane.push_back(g.chiamataMedianaUs);
        chiamate.push_back(g.chiamataMaxUs);
        cpu.push_back(g.cpuMaxUs);
    }
    std::printf("over %d runs:\n", giri);
    riassumi("rows/s at the server", righe, "");
    riassumi("drop to server p50", p50, "ms");
    riassumi("drop to server p95", p95, "ms");
    riassumi("recording call median", mediane, "us");
    riassumi("slowest recording call", chiamate, "us");
    riassumi("its processor time, at most", cpu, "us");
    return esatto ? 0 : 2;
}
