// Review boards against tables, on simulated learners; and what choosing a board costs.
//
// The learners are not the scheduler's model: each product's memory follows ACT-R's
// declarative memory with the spacing effect of Pavlik and Anderson (2005), an activation
// model: every sight of a product leaves a trace whose strength decays as a power of the
// time since, faster when the product was already active when it was seen (massed
// practice fades sooner), and the chance of recall is a logistic function of the summed
// traces. Time away from the game counts for only a share of its length (their
// "psychological time"). Products differ in difficulty (the 7s, 8s and 9s above 5 are
// hard, 0, 1, 2, 5 and 10 easy) and children in ability.
//
// Each child plays 15 minutes a day for 60 days, one of three ways: the tables in order
// (1 to 10, again and again), random tables (the described game) or review boards chosen
// by the game's own scheduler (MemoriaProdotti). Within a board each tile is tried once
// (right with the learner's chance of recall), a wrong one again until placed; every try
// is a sight. Printed: the share of the 110 products a child would get right at the first
// try at the start of day 30 and day 60 (mean and spread over the children), and the day
// each child first reaches 90 %.
//
// A fourth way is no game's: an oracle that deals the products of lowest true recall (the
// learner's own, which no scheduler can know), none twice in 15 minutes; it bounds what any
// choice of products can reach with these learners and this much time.
//
// numerillo_ripasso_bench [--bambini 200] [--giorni 60] [--minuti 15] [--soglia -0.5]
//                         [--solo-ripasso] [--pausa-min 30] [--facili 3] [--dovuto 0.9]
//                         [--orizzonte 1] [--archivio FILE]
// (--pausa-min, --facili, --dovuto, --orizzonte: the scheduler's parameters, to try others.)
// With --archivio (a store made by numerillo_genera_archivio) it also times choosing a
// board for the child with the most drops there: reading, fitting and choosing.
#include "Archivio.h"
#include "MemoriaProdotti.h"
#include "RipassoBambini.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

using namespace numerillo;

namespace {

// Pavlik and Anderson's values; the threshold and the difficulties set for this task.
struct ParametriAllievo {
    double a = 0.177;      // the decay's floor
    double c = 0.217;      // how much a product's activation speeds its new trace's decay
    double soglia = -0.5;  // tau: activation at which recall is 50 %
    double rumore = 0.255; // s
    double h = 0.025;      // share of time away from the game that counts
};

constexpr double SecondiPerGoccia = 6.0;
constexpr double SecondiPerTavola = 6.0; // dealing and the score
double SecondiAlGiorno = 15 * 60;        // --minuti
constexpr int64_t InizioMs = 1'780'000'000'000;
// The oracle: a scheduler that knows the learner's own recall (no game can), to show how
// far any choice of products could go with this learner and this much time.
constexpr double OracoloPausaS = 15 * 60;

double difficolta(Prodotto p) {
    const auto facile = [](int n) {
        return n <= 2 || n == 5 || n == 10;
    };
    const int a = p.tabella, b = p.fattore;
    if (b == 0 || a == 1 || b == 1)
        return -1.0;
    if (facile(a) || facile(b))
        return 0.0;
    return a >= 6 && b >= 6 ? 1.3 : 0.6;
}

class Allievo {
public:
    Allievo(double abilita, std::mt19937_64 &caso, const ParametriAllievo &par)
        : par_(par), caso_(caso) {
        for (int i = 0; i < NumProdotti; ++i)
            beta_[i] = abilita - 0.6 * difficolta(Prodotto::daIndice(i));
    }

    // The psychological time now, in seconds.
    double tempo = 0;

    double attivazione(int i, double t) const {
        double somma = 0;
        for (const Traccia &tr : tracce_[i])
            somma += std::pow(std::max(1.0, t - tr.quando), -tr.decadimento);
        return somma > 0 ? beta_[i] + std::log(somma) : -INFINITY;
    }
    double richiamo(int i, double t) const {
        const double m = attivazione(i, t);
        return std::isinf(m) ? 0.0 : 1.0 / (1.0 + std::exp((par_.soglia - m) / par_.rumore));
    }
    bool prova(int i) {
        return std::uniform_real_distribution<double>(0, 1)(caso_) < richiamo(i, tempo);
    }
    void vede(int i) {
        const double m = attivazione(i, tempo);
        const double d = std::isinf(m) ? par_.a : par_.c * std::exp(m) + par_.a;
        tracce_[i].push_back({tempo, d});
    }
    // The share of products right at the first try now.
    double quota() const {
        double s = 0;
        for (int i = 0; i < NumProdotti; ++i)
            s += richiamo(i, tempo);
        return s / NumProdotti;
    }

private:
    struct Traccia {
        double quando;
        double decadimento;
    };
    ParametriAllievo par_;
    std::mt19937_64 &caso_;
    std::array<double, NumProdotti> beta_{};
    std::array<std::vector<Traccia>, NumProdotti> tracce_;
};

enum class Modo { InOrdine, ACaso, Ripasso, Oracolo };

struct Esito {
    std::vector<double> giorno30, giorno60;
    std::vector<int> giorniAl90; // 0: never within the run
    double msPerTavola = 0;      // the scheduler's choice, mean
};

Esito simula(Modo modo, int bambini, int giorni, uint64_t seme, const ParametriAllievo &par,
             const ParametriMemoria &scelta = {}) {
    Esito e;
    QElapsedTimer cronometro;
    qint64 nsScelta = 0;
    int64_t scelte = 0;
    for (int b = 0; b < bambini; ++b) {
        std::mt19937_64 caso(seme + uint64_t(b));
        const double abilita = std::normal_distribution<double>(0, 0.35)(caso);
        Allievo allievo(abilita, caso, par);
        MemoriaProdotti memoria(scelta);
        std::vector<Prova> storia;
        int tabella = 0;
        int al90 = 0;
        std::array<double, NumProdotti> ultimo;
        ultimo.fill(-1e12);
        double realeS = 0; // real seconds since the first day
        for (int giorno = 1; giorno <= giorni; ++giorno) {
            // A day: 15 minutes of play, then the rest of the day away.
            const double inizioGiorno = (giorno - 1) * 86400.0;
            allievo.tempo += par.h * (inizioGiorno - realeS);
            realeS = inizioGiorno;
            const double quota = allievo.quota();
            if (giorno == 30)
                e.giorno30.push_back(quota);
            if (giorno == 60)
                e.giorno60.push_back(quota);
            if (!al90 && quota >= 0.9)
                al90 = giorno;
            // The game reads and fits the child's history each time it starts.
            if (modo == Modo::Ripasso)
                memoria.carica(storia);
            const double fine = realeS + SecondiAlGiorno;
            while (realeS < fine) {
                std::array<Prodotto, RigheRipasso> righe{};
                if (modo == Modo::Oracolo) {
                    // The learner's own recall, lowest first, none seen in the last minutes.
                    std::vector<std::tuple<bool, double, int>> ordine;
                    for (int i = 0; i < NumProdotti; ++i)
                        ordine.emplace_back(realeS - ultimo[i] < OracoloPausaS,
                                            allievo.richiamo(i, allievo.tempo), i);
                    std::sort(ordine.begin(), ordine.end());
                    for (int k = 0; k < RigheRipasso; ++k)
                        righe[k] = Prodotto::daIndice(std::get<2>(ordine[k]));
                } else if (modo == Modo::Ripasso) {
                    cronometro.start();
                    righe = memoria.tavola(InizioMs + int64_t(realeS * 1000));
                    nsScelta += cronometro.nsecsElapsed();
                    ++scelte;
                } else {
                    tabella = modo == Modo::InOrdine
                                  ? tabella % 10 + 1
                                  : std::uniform_int_distribution<int>(1, 10)(caso);
                    for (int k = 0; k < RigheRipasso; ++k)
                        righe[k] = {tabella, k};
                }
                std::shuffle(righe.begin(), righe.end(), caso);
                const auto passa = [&](double s) {
                    realeS += s;
                    allievo.tempo += s;
                };
                passa(SecondiPerTavola);
                for (const Prodotto &p : righe) {
                    const int i = p.indice();
                    ultimo[i] = realeS;
                    const bool giusta = allievo.prova(i);
                    allievo.vede(i);
                    passa(SecondiPerGoccia);
                    if (modo == Modo::Ripasso) {
                        const Prova prova{p, InizioMs + int64_t(realeS * 1000), giusta};
                        memoria.aggiungi(prova);
                        storia.push_back(prova);
                    }
                    if (!giusta) {
                        allievo.vede(i); // placed at last, the right row seen
                        passa(SecondiPerGoccia);
                    }
                }
            }
        }
        e.giorniAl90.push_back(al90);
    }
    e.msPerTavola = scelte ? double(nsScelta) / 1e6 / double(scelte) : 0;
    return e;
}

struct Riassunto {
    double media, p10, p90;
};
Riassunto riassumi(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const double media = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    return {media, v[v.size() / 10], v[v.size() * 9 / 10]};
}

void stampa(const char *nome, const Esito &e, int giorni) {
    const Riassunto a = riassumi(e.giorno30), b = riassumi(e.giorno60);
    std::vector<double> giorni90;
    int mai = 0;
    for (int g : e.giorniAl90) {
        giorni90.push_back(g ? g : giorni + 1);
        mai += g ? 0 : 1;
    }
    const Riassunto c = riassumi(giorni90);
    std::sort(giorni90.begin(), giorni90.end());
    std::printf("%-16s day 30: %5.1f %% (p10 %5.1f, p90 %5.1f)  day 60: %5.1f %% (p10 %5.1f, "
                "p90 %5.1f)  days to 90 %%: median %3.0f (p10 %3.0f, p90 %3.0f; never %d)\n",
                nome, 100 * a.media, 100 * a.p10, 100 * a.p90, 100 * b.media, 100 * b.p10,
                100 * b.p90, giorni90[giorni90.size() / 2], c.p10, c.p90, mai);
}

void cronometraArchivio(const QString &percorso) {
    // The child with the most drops.
    QString bambino;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("b"));
        db.setDatabaseName(percorso);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT bambino, count(*) AS n FROM gocce WHERE prima = 1 "
                                  "GROUP BY bambino ORDER BY n DESC LIMIT 1"));
            if (q.next())
                bambino = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("b"));
    if (bambino.isEmpty()) {
        std::fprintf(stderr, "no child in %s\n", qPrintable(percorso));
        return;
    }
    std::vector<double> ms;
    size_t prove = 0;
    for (int giro = 0; giro < 7; ++giro) {
        QElapsedTimer t;
        t.start();
        const std::unique_ptr<MemoriaProdotti> m = caricaMemoria(percorso, bambino);
        const auto tavola = m->tavola(QDateTime::currentMSecsSinceEpoch());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        prove = 0;
        for (int i = 0; i < NumProdotti; ++i)
            prove += size_t(m->stato(Prodotto::daIndice(i)).prove);
        (void)tavola;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("choosing a board from %s: %zu first tries of the child; open + read + fit + "
                "choose: median %.1f ms, worst %.1f ms (7 runs)\n",
                qPrintable(percorso), prove, ms[ms.size() / 2], ms.back());
    // The model alone, on the history already read.
    std::vector<Prova> storia;
    {
        const StatoArchivio stato = apriArchivio(percorso, QStringLiteral("c"));
        if (stato.pronto())
            storia = RipassoBambini(QStringLiteral("c"), {}).prove(bambino);
        QSqlDatabase::database(QStringLiteral("c"), false).close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("c"));
    std::vector<double> adatta;
    for (int giro = 0; giro < 7; ++giro) {
        QElapsedTimer t;
        t.start();
        MemoriaProdotti m;
        m.carica(storia);
        (void)m.tavola(QDateTime::currentMSecsSinceEpoch());
        adatta.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(adatta.begin(), adatta.end());
    // Opening alone: a child with no history.
    std::vector<double> apri;
    for (int giro = 0; giro < 7; ++giro) {
        QElapsedTimer t;
        t.start();
        (void)caricaMemoria(percorso, QStringLiteral("nessuno"));
        apri.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(apri.begin(), apri.end());
    std::printf("of which fit + choose on the history in memory: median %.1f ms; opening the "
                "store alone: median %.1f ms\n",
                adatta[adatta.size() / 2], apri[apri.size() / 2]);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    int bambini = 200, giorni = 60;
    ParametriAllievo par;
    ParametriMemoria scelta;
    QString archivio;
    bool soloRipasso = false;
    for (int i = 1; i < argc; ++i)
        soloRipasso = soloRipasso || !std::strcmp(argv[i], "--solo-ripasso");
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--solo-ripasso")) {
            --i;
            continue;
        }
        if (!std::strcmp(argv[i], "--bambini"))
            bambini = std::max(10, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--giorni"))
            giorni = std::max(60, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--soglia"))
            par.soglia = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--pausa-min"))
            scelta.pausaMs = int64_t(std::atof(argv[i + 1]) * 60'000);
        else if (!std::strcmp(argv[i], "--facili"))
            scelta.facili = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dovuto"))
            scelta.soglia = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--minuti"))
            SecondiAlGiorno = std::max(1.0, std::atof(argv[i + 1])) * 60;
        else if (!std::strcmp(argv[i], "--orizzonte"))
            scelta.orizzonteGiorni = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--archivio"))
            archivio = QString::fromLocal8Bit(argv[i + 1]);
    }
    std::printf("%d simulated children (ACT-R activation learners), %d days, %.0f minutes a day\n",
                bambini, giorni, SecondiAlGiorno / 60);
    if (!soloRipasso) {
        const Esito ordine = simula(Modo::InOrdine, bambini, giorni, 1000, par);
        stampa("tables in order", ordine, giorni);
        const Esito caso = simula(Modo::ACaso, bambini, giorni, 1000, par);
        stampa("random tables", caso, giorni);
    }
    const Esito ripasso = simula(Modo::Ripasso, bambini, giorni, 1000, par, scelta);
    stampa("review boards", ripasso, giorni);
    stampa("oracle (bound)", simula(Modo::Oracolo, bambini, giorni, 1000, par), giorni);
    std::printf("the scheduler's choice of a board in play: %.3f ms on average\n",
                ripasso.msPerTavola);
    if (!archivio.isEmpty())
        cronometraArchivio(archivio);
    return 0;
}
