// The GUI thread's cost of recording a drop: the time `goccia` takes (building the row and
// queueing it) while the writer thread commits the rows before, one durable transaction
// each, into a real file. Prints median, 95th percentile and worst in ms, back to back and
// paced, by the wall clock and by the GUI thread's own processor time (which leaves out
// the time the system gave the processor to other programs: on a busy machine the wall
// clock's worst is the scheduler's); then how fast the writer drained the queue.
// numerillo_registra_bench [drops, at least 5000]
#include "ParoleArchivio.h"
#include "Registratore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
#include <vector>

using namespace numerillo;

namespace {

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

bool attendi(const Registratore &r, int ms, bool (*fatto)(const Registratore &)) {
    QElapsedTimer t;
    t.start();
    while (!fatto(r) && t.elapsed() < ms)
        QThread::msleep(1);
    return fatto(r);
}

void stampa(const char *cosa, const std::vector<double> &ms) {
    std::printf("%-44s median %.4f  p95 %.4f  worst %.4f ms\n", cosa, percentile(ms, 0.5),
                percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()));
}

double msProcessore() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Misure {
    std::vector<double> muro, processore;
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int n = std::max(5000, argc > 1 ? std::atoi(argv[1]) : 5000);
    QTemporaryDir cartella;
    Registratore r(cartella.filePath(QStringLiteral("progressi.sqlite")));
    r.avvia();
    if (!attendi(r, 10000, [](const Registratore &x) { return x.stato().pronto(); })) {
        std::fprintf(stderr, "the store did not open: %s\n", qPrintable(testoPer(r.stato())));
        return 1;
    }
    Goccia g;
    g.tabella = 7;
    g.fattore = 8;
    g.valore = 56;
    g.esatta = true;
    g.durataMs = 1200;

    const auto misura = [&](const char *cosa, int quante, int pausaUs) {
        Misure m;
        QElapsedTimer t;
        for (int k = 0; k < quante; ++k) {
            g.prima = k % 3 == 0;
            const double cpu = msProcessore();
            t.start();
            r.goccia(g);
            m.muro.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            m.processore.push_back(msProcessore() - cpu);
            if (pausaUs > 0)
                QThread::usleep(static_cast<unsigned long>(pausaUs));
        }
        std::printf("%s (target: median < 0.2 ms, worst < 2 ms)\n", cosa);
        stampa("  wall clock:", m.muro);
        stampa("  GUI thread's processor time:", m.processore);
    };

    QElapsedTimer scarico;
    scarico.start();
    const qint64 prima = r.scritte();
    // The same work with no writer thread and no lock: what the machine's scheduler alone
    // adds to the wall clock's worst.
    {
        Misure m;
        std::deque<Riga> coda;
        QElapsedTimer t;
        for (int k = 0; k < n; ++k) {
            const double cpu = msProcessore();
            t.start();
            coda.push_back(RigaGoccia{QUuid::createUuid().toString(QUuid::WithoutBraces),
                                      {},
                                      QDateTime::currentMSecsSinceEpoch(),
                                      g});
            m.muro.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            m.processore.push_back(msProcessore() - cpu);
        }
        std::printf("control: the row built and queued, no writer thread\n");
        stampa("  wall clock:", m.muro);
        stampa("  GUI thread's processor time:", m.processore);
    }
    misura("goccia(), back to back", n, 0);
    misura("goccia(), one every 2 ms", n / 5, 2000);
    if (!attendi(r, 600000, [](const Registratore &x) { return x.inCoda() == 0; }))
        std::printf("the writer did not drain the queue in 10 minutes\n");
    const double secondi = static_cast<double>(scarico.elapsed()) / 1000.0;
    std::printf("writer: %lld rows in %.1f s, %.0f durable commits per second\n",
                static_cast<long long>(r.scritte() - prima), secondi,
                static_cast<double>(r.scritte() - prima) / secondi);
    r.chiudi();
    return 0;
}
