// Review boards against tables, on simulated learners; and what choosing a board costs.
//
// Each simulated child plays for 60 days in one of five ways: the tables in order (1 to
// 10, again and again), random tables (the described game), review boards chosen by the
// game's own scheduler (MemoriaProdotti, which sees only product, time and right or
// wrong): the child's weakest table, as the game deals them, or eleven products of any
// tables (its `prodottiSparsi`, the earlier rule), and a greedy oracle that no game can
// be: it deals the 11 products of lowest *true* recall (the learner's own), none twice
// in 15 minutes. The oracle is a greedy rule, not a bound: another order can beat it. Within a
// board each tile is tried once (right with the learner's chance of recall), a wrong one is then
// seen placed; 6 s a drop, 6 s to deal a board.
//
// Three ways of practising: 15 minutes every day, 5 minutes every day, 10 minutes three
// days a week (Monday, Wednesday, Friday). Three learners, none of the scheduler's family:
//  - "ACT-R": ACT-R's declarative memory with the spacing effect of Pavlik and Anderson
//    (2005): every sight leaves a trace decaying as a power of time, faster when the
//    product was already active (massed practice fades sooner); recall is a logistic
//    function of the summed traces. Time away from the game counts a fortieth (a day away
//    is about 36 minutes of "psychological time"): little forgetting between days.
//  - "ACT-R, more forgetting": the same with time away counting a tenth (a day is 2.4 h).
//  - "HLR": half-life regression (Settles and Meeder, 2016): recall 2^(-t/h) after t hours
//    since the last sight, log2 h linear in sqrt(1 + right tries) and sqrt(1 + wrong ones):
//    exponential forgetting and no spacing effect (massed tries count as spaced ones).
// Products differ in difficulty (the 7s, 8s and 9s above 5 are hard; 0, 1, 2, 5 and 10
// easy) and children in ability, the same way in every learner.
//
// Printed for every way, time and learner: the share of the 110 products a child would
// get right at the first try at the start of day 30 and day 60 (mean over the children),
// the day each child first reaches 90 % (median; never within the run counts as one day
// past it) and how many never do; the same day for the hard products alone (tables 6 to 9,
// factors 2 to 9), where a scheduler should matter most.
//
// The scheduler's parameters were tuned on the children of seed 1000; the table is
// reported on others (--seme, default 2000: children 2000, 2001, ...).
//
// numerillo_ripasso_bench [--bambini 200] [--giorni 60] [--seme 2000]
//                         [--allievo actr|oblio|hlr] [--tempo 15|5|3x10] [--modo ripasso]
//                         [--pausa-min 30] [--facili 3] [--dovuto 0.9] [--orizzonte 1]
//                         [--un-fattore] [--archivio FILE]
// (--allievo, --tempo, --modo ordine|caso|ripasso|prodotti|oracolo: only those runs; --pausa-min,
// --facili, --dovuto,
// --orizzonte: the scheduler's parameters, to try others; --un-fattore: one forgetting
// factor for the child instead of one per table.) With --archivio (a store made by
// numerillo_genera_archivio) it also times choosing a board for the child with the most
// drops there: reading, fitting and choosing.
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
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace numerillo;

namespace {

constexpr double SecondiPerGoccia = 6.0;
constexpr double SecondiPerTavola = 6.0; // dealing and the score
constexpr int64_t InizioMs = 1'780'000'000'000;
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

// The hard products: tables 6 to 9, factors 2 to 9.
bool difficile(int i) {
    const Prodotto p = Prodotto::daIndice(i);
    return p.tabella >= 6 && p.tabella <= 9 && p.fattore >= 2 && p.fattore <= 9;
}

class Allievo {
public:
    virtual ~Allievo() = default;
    // Time passes: at play, or away from the game.
    virtual void passa(double secondi, bool inGioco) = 0;
    virtual double richiamo(int i) const = 0;
    // A try of product i, right with the chance of recall; then, when wrong, the right
    // row seen with the tile placed on it.
    bool prova(int i, std::mt19937_64 &caso) {
        const bool giusta = std::uniform_real_distribution<double>(0, 1)(caso) < richiamo(i);
        provato(i, giusta);
        return giusta;
    }
    virtual void corretto(int i) = 0;
    // The share of `prodotti` right at the first try now.
    double quota(const std::vector<int> &prodotti) const {
        double s = 0;
        for (const int i : prodotti)
            s += richiamo(i);
        return s / double(prodotti.size());
    }

protected:
    virtual void provato(int i, bool giusta) = 0;
};

// Pavlik and Anderson's values; the threshold and the difficulties set for this task.
struct ParametriActR {
    double a = 0.177;      // the decay's floor
    double c = 0.217;      // how much a product's activation speeds its new trace's decay
    double soglia = -0.5;  // tau: activation at which recall is 50 %
    double rumore = 0.255; // s
    double h = 0.025;      // share of time away from the game that counts
};

class AllievoActR final : public Allievo {
public:
    AllievoActR(double abilita, const ParametriActR &par) : par_(par) {
        for (int i = 0; i < NumProdotti; ++i)
            beta_[i] = abilita - 0.6 * difficolta(Prodotto::daIndice(i));
    }
    void passa(double secondi, bool inGioco) override {
        tempo_ += inGioco ? secondi : par_.h * secondi;
    }
    double richiamo(int i) const override {
        double somma = 0;
        for (const Traccia &tr : tracce_[i])
            somma += std::pow(std::max(1.0, tempo_ - tr.quando), -tr.decadimento);
        if (somma <= 0)
            return 0.0;
        return 1.0 / (1.0 + std::exp((par_.soglia - beta_[i] - std::log(somma)) / par_.rumore));
    }
    void corretto(int i) override { vede(i); }

private:
    void provato(int i, bool) override { vede(i); }
    void vede(int i) {
        double somma = 0;
        for (const Traccia &tr : tracce_[i])
            somma += std::pow(std::max(1.0, tempo_ - tr.quando), -tr.decadimento);
        const double d =
            somma > 0 ? par_.c * std::exp(beta_[i] + std::log(somma)) + par_.a : par_.a;
        tracce_[i].push_back({tempo_, d});
    }
    struct Traccia {
        double quando;
        double decadimento;
    };
    ParametriActR par_;
    double tempo_ = 0; // psychological, in seconds
    std::array<double, NumProdotti> beta_{};
    std::array<std::vector<Traccia>, NumProdotti> tracce_;
};

// Half-life regression: log2 of the half-life in hours is bias + w1 sqrt(1 + right) +
// w2 sqrt(1 + wrong) + 1.5 (ability - 0.6 difficulty). Set so that a product seen about
// once a day is recalled half the time a day on after some ten days.
class AllievoHlr final : public Allievo {
public:
    explicit AllievoHlr(double abilita) {
        for (int i = 0; i < NumProdotti; ++i)
            base_[i] = 1.2 + 1.5 * (abilita - 0.6 * difficolta(Prodotto::daIndice(i)));
    }
    void passa(double secondi, bool) override { tempo_ += secondi; }
    double richiamo(int i) const override {
        if (!visto_[i])
            return 0.0;
        const double ore = (tempo_ - ultima_[i]) / 3600.0;
        const double emivita = std::exp2(base_[i] + 0.9 * std::sqrt(1.0 + giuste_[i]) +
                                         0.6 * std::sqrt(1.0 + sbagliate_[i]));
        return std::exp2(-ore / emivita);
    }
    void corretto(int i) override { ultima_[i] = tempo_; }

private:
    void provato(int i, bool giusta) override {
        visto_[i] = true;
        ultima_[i] = tempo_;
        ++(giusta ? giuste_ : sbagliate_)[i];
    }
    double tempo_ = 0; // seconds
    std::array<double, NumProdotti> base_{}, ultima_{};
    std::array<int, NumProdotti> giuste_{}, sbagliate_{};
    std::array<bool, NumProdotti> visto_{};
};

enum class TipoAllievo { ActR, ActROblio, Hlr };
enum class Modo { InOrdine, ACaso, Ripasso, RipassoProdotti, Oracolo };

struct Tempo {
    const char *nome;
    double minuti;
    bool tuttiIGiorni; // else Monday, Wednesday and Friday
};

std::unique_ptr<Allievo> nuovoAllievo(TipoAllievo tipo, double abilita) {
    if (tipo == TipoAllievo::Hlr)
        return std::make_unique<AllievoHlr>(abilita);
    ParametriActR par;
    if (tipo == TipoAllievo::ActROblio)
        par.h = 0.1;
    return std::make_unique<AllievoActR>(abilita, par);
}

struct Esito {
    std::vector<double> giorno30, giorno60, difficili60;
    std::vector<int> giorniAl90, difficiliAl90; // 0: never within the run
    double msPerTavola = 0;                     // the scheduler's choice, mean
};

Esito simula(Modo modo, TipoAllievo tipo, const Tempo &tempo, int bambini, int giorni,
             uint64_t seme, const ParametriMemoria &scelta) {
    Esito e;
    QElapsedTimer cronometro;
    qint64 nsScelta = 0;
    int64_t scelte = 0;
    std::vector<int> tutti(NumProdotti), difficili;
    std::iota(tutti.begin(), tutti.end(), 0);
    for (int i = 0; i < NumProdotti; ++i)
        if (difficile(i))
            difficili.push_back(i);
    for (int b = 0; b < bambini; ++b) {
        std::mt19937_64 caso(seme + uint64_t(b));
        const double abilita = std::normal_distribution<double>(0, 0.35)(caso);
        const std::unique_ptr<Allievo> allievo = nuovoAllievo(tipo, abilita);
        ParametriMemoria parametri = scelta;
        parametri.prodottiSparsi = modo == Modo::RipassoProdotti;
        MemoriaProdotti memoria(parametri);
        const bool ripasso = modo == Modo::Ripasso || modo == Modo::RipassoProdotti;
        std::vector<Prova> storia;
        int tabella = 0;
        int al90 = 0, difficiliAl90 = 0;
        std::array<double, NumProdotti> ultimo;
        ultimo.fill(-1e12);
        double realeS = 0; // real seconds since the first day
        for (int giorno = 1; giorno <= giorni; ++giorno) {
            const double inizioGiorno = (giorno - 1) * 86400.0;
            allievo->passa(inizioGiorno - realeS, false);
            realeS = inizioGiorno;
            const double quota = allievo->quota(tutti);
            if (giorno == 30)
                e.giorno30.push_back(quota);
            if (giorno == 60) {
                e.giorno60.push_back(quota);
                e.difficili60.push_back(allievo->quota(difficili));
            }
            if (!al90 && quota >= 0.9)
                al90 = giorno;
            if (!difficiliAl90 && allievo->quota(difficili) >= 0.9)
                difficiliAl90 = giorno;
            // Day 1 a Monday.
            const int settimana = (giorno - 1) % 7;
            if (!tempo.tuttiIGiorni && settimana != 0 && settimana != 2 && settimana != 4)
                continue;
            // The game reads and fits the child's history each time it starts.
            if (ripasso)
                memoria.carica(storia);
            const double fine = realeS + tempo.minuti * 60;
            while (realeS < fine) {
                std::array<Prodotto, RigheRipasso> righe{};
                if (modo == Modo::Oracolo) {
                    std::vector<std::tuple<bool, double, int>> ordine;
                    for (int i = 0; i < NumProdotti; ++i)
                        ordine.emplace_back(realeS - ultimo[i] < OracoloPausaS,
                                            allievo->richiamo(i), i);
                    std::sort(ordine.begin(), ordine.end());
                    for (int k = 0; k < RigheRipasso; ++k)
                        righe[k] = Prodotto::daIndice(std::get<2>(ordine[k]));
                } else if (ripasso) {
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
                    allievo->passa(s, true);
                };
                passa(SecondiPerTavola);
                for (const Prodotto &p : righe) {
                    const int i = p.indice();
                    ultimo[i] = realeS;
                    const bool giusta = allievo->prova(i, caso);
                    passa(SecondiPerGoccia);
                    if (ripasso) {
                        const Prova prova{p, InizioMs + int64_t(realeS * 1000), giusta};
                        memoria.aggiungi(prova);
                        storia.push_back(prova);
                    }
                    if (!giusta) {
                        allievo->corretto(i);
                        passa(SecondiPerGoccia);
                    }
                }
            }
        }
        e.giorniAl90.push_back(al90);
        e.difficiliAl90.push_back(difficiliAl90);
    }
    e.msPerTavola = scelte ? double(nsScelta) / 1e6 / double(scelte) : 0;
    return e;
}

double media(const std::vector<double> &v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// The median day, never counting as one past the run; and how many never.
std::pair<int, int> giorniMediani(const std::vector<int> &v, int giorni) {
    std::vector<int> d;
    int mai = 0;
    for (const int g : v) {
        d.push_back(g ? g : giorni + 1);
        mai += g ? 0 : 1;
    }
    std::sort(d.begin(), d.end());
    return {d[d.size() / 2], mai};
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
    uint64_t seme = 2000;
    ParametriMemoria scelta;
    QString archivio, soloAllievo, soloTempo, soloModo;
    for (int i = 1; i < argc; ++i) {
        const bool valore = i + 1 < argc;
        if (!std::strcmp(argv[i], "--un-fattore"))
            scelta.fattorePerTabella = false;
        else if (!valore)
            break;
        else if (!std::strcmp(argv[i], "--bambini"))
            bambini = std::max(10, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--giorni"))
            giorni = std::max(60, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--seme"))
            seme = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--allievo"))
            soloAllievo = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--tempo"))
            soloTempo = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--modo"))
            soloModo = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--pausa-min"))
            scelta.pausaMs = int64_t(std::atof(argv[++i]) * 60'000);
        else if (!std::strcmp(argv[i], "--facili"))
            scelta.facili = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--dovuto"))
            scelta.soglia = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--orizzonte"))
            scelta.orizzonteGiorni = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--archivio"))
            archivio = QString::fromLocal8Bit(argv[++i]);
        else
            ++i;
    }
    struct Allievi {
        const char *opzione, *nome;
        TipoAllievo tipo;
    };
    const Allievi allievi[] = {{"actr", "ACT-R", TipoAllievo::ActR},
                               {"oblio", "ACT-R, more forgetting", TipoAllievo::ActROblio},
                               {"hlr", "HLR", TipoAllievo::Hlr}};
    const Tempo tempi[] = {{"15", 15, true}, {"5", 5, true}, {"3x10", 10, false}};
    const char *nomiTempi[] = {"15 min a day", "5 min a day", "10 min, 3 days a week"};
    struct Modi {
        const char *opzione, *nome;
        Modo modo;
    };
    const Modi modi[] = {{"ordine", "tables in order", Modo::InOrdine},
                         {"caso", "random tables", Modo::ACaso},
                         {"ripasso", "review boards (weakest table)", Modo::Ripasso},
                         {"prodotti", "boards of products", Modo::RipassoProdotti},
                         {"oracolo", "greedy oracle", Modo::Oracolo}};
    std::printf("%d simulated children a run (seed %llu), %d days; the scheduler: a wait of "
                "%.0f min, %d well-known products a board, %s\n",
                bambini, static_cast<unsigned long long>(seme), giorni,
                double(scelta.pausaMs) / 60'000, scelta.facili,
                scelta.fattorePerTabella ? "a forgetting factor per table"
                                         : "one forgetting factor for the child");
    std::printf("| learner | time | way | day 30 | day 60 | days to 90 %% (never) | hard, "
                "day 60 | hard, days to 90 %% (never) |\n| --- | --- | --- | --- | --- | --- | --- "
                "| --- |\n");
    std::fflush(stdout);
    double msPerTavola = 0;
    for (const Allievi &a : allievi) {
        if (!soloAllievo.isEmpty() && soloAllievo != QLatin1String(a.opzione))
            continue;
        for (size_t t = 0; t < std::size(tempi); ++t) {
            if (!soloTempo.isEmpty() && soloTempo != QLatin1String(tempi[t].nome))
                continue;
            for (const Modi &m : modi) {
                if (!soloModo.isEmpty() && soloModo != QLatin1String(m.opzione))
                    continue;
                const Esito e = simula(m.modo, a.tipo, tempi[t], bambini, giorni, seme, scelta);
                const auto [d90, mai] = giorniMediani(e.giorniAl90, giorni);
                const auto [h90, hmai] = giorniMediani(e.difficiliAl90, giorni);
                std::printf("| %s | %s | %s | %.1f %% | %.1f %% | %d (%d) | %.1f %% | %d (%d) |\n",
                            a.nome, nomiTempi[t], m.nome, 100 * media(e.giorno30),
                            100 * media(e.giorno60), d90, mai, 100 * media(e.difficili60), h90,
                            hmai);
                std::fflush(stdout);
                if (m.modo == Modo::Ripasso || m.modo == Modo::RipassoProdotti)
                    msPerTavola = std::max(msPerTavola, e.msPerTavola);
            }
        }
    }
    std::printf("(never: children of %d who did not reach 90 %% within %d days, counted as day "
                "%d)\nthe scheduler's choice of a board in play: %.3f ms on average\n",
                bambini, giorni, giorni + 1, msPerTavola);
    if (!archivio.isEmpty())
        cronometraArchivio(archivio);
    return 0;
}
