#include "MemoriaProdotti.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace numerillo {

namespace {

constexpr double MsAlGiorno = 86'400'000.0;
constexpr double StabilitaMinima = 0.01; // about a quarter of an hour

// The factors tried when fitting a child, from four times faster forgetting to four times
// slower, and how far the fit may stray from 1 with little history (a log-normal prior).
constexpr std::array<double, 9> FattoriProvati{0.25, 0.35, 0.5, 0.71, 1.0, 1.41, 2.0, 2.83, 4.0};
constexpr double DispersionePriore = 0.7; // in ln units

double limita(double x, double basso, double alto) {
    return std::clamp(x, basso, alto);
}

} // namespace

MemoriaProdotti::MemoriaProdotti(ParametriMemoria parametri) : par_(parametri) {}

double MemoriaProdotti::richiamoCon(const StatoProdotto &s, int64_t oraMs, double fattore) const {
    const double giorni = std::max(0.0, double(oraMs - s.ultimaMs) / MsAlGiorno);
    return 1.0 / (1.0 + giorni / (9.0 * s.stabilita * fattore));
}

std::optional<double> MemoriaProdotti::applica(StatoProdotto &s, const Prova &prova,
                                               double fattore) const {
    const ParametriMemoria &p = par_;
    if (!s.provato) {
        s.provato = true;
        s.stabilita = prova.esatta ? p.stabilitaGiusta : p.stabilitaSbagliata;
        s.difficolta = limita(p.difficoltaIniziale +
                                  (prova.esatta ? -0.3 * p.passoDifficolta : p.passoDifficolta),
                              1, 10);
        s.ultimaMs = prova.quandoMs;
        s.prove = 1;
        s.ultimaGiusta = prova.esatta;
        return std::nullopt;
    }
    const double r = richiamoCon(s, prova.quandoMs, fattore);
    const double efficace = s.stabilita * fattore;
    double nuova = 0;
    if (prova.esatta) {
        // Success when recall had fallen (1 - R large) is what makes memory last longer.
        nuova = efficace *
                (1.0 + p.crescita * (11.0 - s.difficolta) * std::pow(efficace, -p.smorzaStabilita) *
                           (std::exp(p.pesoOblio * (1.0 - r)) - 1.0));
    } else {
        nuova = std::min(efficace, p.baseCaduta * std::pow(s.difficolta, -p.difficoltaCaduta) *
                                       (std::pow(efficace + 1.0, p.stabilitaCaduta) - 1.0) *
                                       std::exp(p.oblioCaduta * (1.0 - r)));
    }
    s.stabilita = std::max(StabilitaMinima, nuova / fattore);
    const double d = s.difficolta + (prova.esatta ? -0.3 * p.passoDifficolta : p.passoDifficolta);
    s.difficolta =
        limita(p.ritornoDifficolta * p.difficoltaIniziale + (1.0 - p.ritornoDifficolta) * d, 1, 10);
    if (prova.quandoMs >= s.ultimaMs)
        s.ultimaGiusta = prova.esatta;
    s.ultimaMs = std::max(s.ultimaMs, prova.quandoMs);
    ++s.prove;
    return r;
}

void MemoriaProdotti::carica(std::vector<Prova> storia) {
    std::stable_sort(storia.begin(), storia.end(),
                     [](const Prova &a, const Prova &b) { return a.quandoMs < b.quandoMs; });
    storia_ = std::move(storia);
    // The child's factors: for each table, the likeliest of its tries' outcomes, each
    // predicted before it was made, held near 1 while its history is short. Every factor
    // in one pass over the history, which years of play make long; the states under each
    // table's best are the model's.
    constexpr size_t N = FattoriProvati.size();
    constexpr int Tabelle = 10;
    std::array<std::array<StatoProdotto, NumProdotti>, N> stati{};
    std::array<std::array<double, N>, Tabelle> verosimiglianza{};
    for (const Prova &prova : storia_) {
        const int i = prova.prodotto.indice();
        std::array<double, N> &v = verosimiglianza[size_t(prova.prodotto.tabella - 1)];
        for (size_t k = 0; k < N; ++k)
            if (const std::optional<double> r = applica(stati[k][i], prova, FattoriProvati[k])) {
                const double q = limita(*r, 0.01, 0.99);
                v[k] += std::log(prova.esatta ? q : 1.0 - q);
            }
    }
    if (!par_.fattorePerTabella) {
        std::array<double, N> tutte{};
        for (const std::array<double, N> &v : verosimiglianza)
            for (size_t k = 0; k < N; ++k)
                tutte[k] += v[k];
        verosimiglianza.fill(tutte);
    }
    for (int t = 0; t < Tabelle; ++t) {
        std::array<double, N> v = verosimiglianza[size_t(t)];
        for (size_t k = 0; k < N; ++k) {
            const double scarto = std::log(FattoriProvati[k]) / DispersionePriore;
            v[k] -= 0.5 * scarto * scarto;
        }
        const size_t migliore = size_t(std::max_element(v.begin(), v.end()) - v.begin());
        fattori_[size_t(t)] = FattoriProvati[migliore];
        for (int f = 0; f <= 10; ++f) {
            const size_t i = size_t(Prodotto{t + 1, f}.indice());
            stati_[i] = stati[migliore][i];
        }
    }
}

void MemoriaProdotti::aggiungi(const Prova &prova) {
    storia_.push_back(prova);
    applica(stati_[prova.prodotto.indice()], prova, fattoreTabella(prova.prodotto.tabella));
}

std::optional<double> MemoriaProdotti::richiamo(const Prodotto &p, int64_t oraMs) const {
    const StatoProdotto &s = stati_.at(p.indice());
    if (!s.provato)
        return std::nullopt;
    return richiamoCon(s, oraMs, fattoreTabella(p.tabella));
}

bool MemoriaProdotti::dovuto(const Prodotto &p, int64_t oraMs) const {
    const std::optional<double> r = richiamo(p, oraMs);
    return r && *r < par_.soglia;
}

int MemoriaProdotti::dovuti(int64_t oraMs) const {
    return int(quali(oraMs).size());
}

std::vector<int> MemoriaProdotti::quali(int64_t oraMs) const {
    std::vector<int> indici;
    for (int i = 0; i < NumProdotti; ++i)
        if (dovuto(Prodotto::daIndice(i), oraMs))
            indici.push_back(i);
    return indici;
}

std::array<Prodotto, RigheRipasso> MemoriaProdotti::tavola(int64_t oraMs) const {
    if (par_.prodottiSparsi)
        return tavolaDiProdotti(oraMs);
    const int t = tabellaPiuDebole(oraMs);
    std::array<Prodotto, RigheRipasso> tavola{};
    for (int f = 0; f < RigheRipasso; ++f)
        tavola[size_t(f)] = {t, f};
    return tavola;
}

int MemoriaProdotti::tabellaPiuDebole(int64_t oraMs) const {
    // (played in the last minutes, summed recall, table): the least; a new child's first
    // tables come in order.
    std::array<std::tuple<bool, double, int>, 10> tabelle{};
    for (int t = 1; t <= 10; ++t) {
        bool appena = false;
        double somma = 0;
        for (int f = 0; f <= 10; ++f) {
            const StatoProdotto &s = stati_[size_t(Prodotto{t, f}.indice())];
            if (s.provato) {
                somma += richiamoCon(s, oraMs, fattoreTabella(t));
                appena = appena || oraMs - s.ultimaMs < par_.pausaMs;
            }
        }
        tabelle[size_t(t - 1)] = {appena, somma, t};
    }
    return std::get<2>(*std::min_element(tabelle.begin(), tabelle.end()));
}

std::array<Prodotto, RigheRipasso> MemoriaProdotti::tavolaDiProdotti(int64_t oraMs) const {
    const int64_t domani = oraMs + int64_t(par_.orizzonteGiorni * MsAlGiorno);
    // Each tried product with its recall now and a day on; seen again too soon, a product
    // teaches little, so those tried in the last minutes wait for the others.
    struct Candidato {
        int prodotto;
        double ora, domani;
        bool appena; // tried in the last `pausaMs`
    };
    std::vector<Candidato> provati;
    std::vector<int> nuovi;
    for (int i = 0; i < NumProdotti; ++i) {
        const StatoProdotto &s = stati_[i];
        if (!s.provato)
            nuovi.push_back(i);
        else {
            const double f = fattoreTabella(Prodotto::daIndice(i).tabella);
            provati.push_back({i, richiamoCon(s, oraMs, f), richiamoCon(s, domani, f),
                               oraMs - s.ultimaMs < par_.pausaMs});
        }
    }
    // The best known, kept for the end of the board: those not just tried first, so that
    // they change from one board to the next. A product missed a minute ago is no
    // well-known one, however high its recall is predicted.
    std::vector<Candidato> noti;
    for (const Candidato &c : provati)
        if (c.ora >= par_.soglia && stati_[c.prodotto].ultimaGiusta)
            noti.push_back(c);
    std::stable_sort(noti.begin(), noti.end(), [](const Candidato &a, const Candidato &b) {
        return std::tie(a.appena, b.ora) < std::tie(b.appena, a.ora);
    });
    std::vector<int> facili;
    for (const Candidato &c : noti)
        if (int(facili.size()) < par_.facili)
            facili.push_back(c.prodotto);

    std::array<bool, NumProdotti> preso{};
    for (const int i : facili)
        preso[i] = true;
    std::vector<int> scelti;
    const auto prendi = [&](int i) {
        if (!preso[i] && int(scelti.size() + facili.size()) < RigheRipasso) {
            preso[i] = true;
            scelti.push_back(i);
        }
    };
    // In order: the products due, lowest recall first; the never-tried ones in table order;
    // then the rest by their recall a day on, weakest first. A product tried in the last
    // minutes comes after all the others, due or not: seen again at once it teaches little.
    std::stable_sort(provati.begin(), provati.end(), [](const Candidato &a, const Candidato &b) {
        return std::tie(a.appena, a.ora) < std::tie(b.appena, b.ora);
    });
    for (const Candidato &c : provati)
        if (c.ora < par_.soglia && !c.appena)
            prendi(c.prodotto);
    for (const int i : nuovi)
        prendi(i);
    std::stable_sort(provati.begin(), provati.end(), [](const Candidato &a, const Candidato &b) {
        return std::tie(a.appena, a.domani) < std::tie(b.appena, b.domani);
    });
    for (const Candidato &c : provati)
        prendi(c.prodotto);
    scelti.insert(scelti.end(), facili.begin(), facili.end());

    std::array<Prodotto, RigheRipasso> tavola{};
    for (int k = 0; k < RigheRipasso; ++k)
        tavola[k] = Prodotto::daIndice(scelti.at(k));
    return tavola;
}

} // namespace numerillo
