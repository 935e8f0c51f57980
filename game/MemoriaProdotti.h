// The model of one child's memory of the 110 products (tables 1..10, factors 0..10), and
// the choice of a review board from it. Each product has a stability S (in days) and a
// difficulty D (1..10), brought up to date by each of the child's first tries in time
// order, as in FSRS (a stability/difficulty model): the chance to get it right after t
// days is R = 1 / (1 + t / (9 S)), 0.9 when t = S. A right try long after the last one
// (R fallen low) makes S grow much, one a minute later (R near 1) hardly at all; a wrong
// try brings S down. The child's own speed of forgetting is fitted to his history: one
// factor on the stabilities of each table, the one under which that table's first tries
// were likeliest, held near 1 while they are few. A factor per table, not one for the
// child: one product he keeps missing then moves its own table only, not the 100
// products of the others. QtCore at most: the store reads the history, the window shows
// the board.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace numerillo {

inline constexpr int NumProdotti = 110;
inline constexpr int RigheRipasso = 11;

struct Prodotto {
    int32_t tabella = 1; // 1..10
    int32_t fattore = 0; // 0..10
    int32_t valore() const { return tabella * fattore; }
    int indice() const { return (tabella - 1) * 11 + fattore; }
    static Prodotto daIndice(int i) { return {i / 11 + 1, i % 11}; }
    bool operator==(const Prodotto &) const = default;
};

// The product a tile of value `valore` names on table `tabella`'s row, none when the row
// names no product (a value not in that table): a drop kept in a store or on a server.
inline std::optional<Prodotto> prodottoDi(int tabella, int valore) {
    if (tabella < 1 || tabella > 10 || valore < 0 || valore % tabella != 0 || valore / tabella > 10)
        return std::nullopt;
    return Prodotto{tabella, valore / tabella};
}

// One first try of a product: the first drop charged to its row since the board or table
// was dealt (a slip of the hand and a last tile with one free slot are none).
struct Prova {
    Prodotto prodotto;
    int64_t quandoMs = 0; // since 1970, UTC
    bool esatta = false;
};

// The model's parameters, in one place. The stability weights are FSRS's (version 4)
// published ones, rounded; the first stabilities (set for products practised a few times a
// week) and the difficulty update (a step and a pull back to the start) are this game's.
struct ParametriMemoria {
    double stabilitaGiusta = 2.0;    // days, after a right first try ever
    double stabilitaSbagliata = 0.2; // days, after a wrong one
    double difficoltaIniziale = 5.0;
    double passoDifficolta = 1.0;   // how much a wrong try adds to D (a right one takes half)
    double ritornoDifficolta = 0.1; // share of the way back to the starting difficulty
    double crescita = 4.4;          // e^w8: how fast S grows on a right try
    double smorzaStabilita = 0.14;  // w9: a large S grows more slowly
    double pesoOblio = 0.94;        // w10: the lower R was, the more S grows
    double baseCaduta = 2.2;        // w11..w14: S after a wrong try
    double difficoltaCaduta = 0.05;
    double stabilitaCaduta = 0.34;
    double oblioCaduta = 1.26;
    double soglia = 0.9; // a product is due once its predicted recall falls below this
    int facili = 3;      // well-known products kept on a board, when the child has them
    // Past the products due, a board takes those whose recall will have fallen lowest a
    // day later (the weakest). A product tried in the last half hour waits until every
    // other has been on a board: within one sitting, a second sight teaches far less than
    // a first (the spacing effect), and the simulation bench finds coverage worth more.
    double orizzonteGiorni = 1.0;
    int64_t pausaMs = 30 * 60'000;
    // A factor fitted per table; false: one for all 110 products (for the bench to compare).
    bool fattorePerTabella = true;
    // What a board is. By default a whole table, the child's weakest: the lowest mean
    // recall over its 11 products (0 for one never tried), a table with a product tried in
    // the last `pausaMs` after the others. True: eleven products of any tables (the rule
    // below), which the simulation bench finds behind tables in order when a child plays
    // little each day, against learners with the spacing effect.
    bool prodottiSparsi = false;
};

// One product's state after the tries so far.
struct StatoProdotto {
    bool provato = false;
    double stabilita = 0; // days, before the child's own factor
    double difficolta = 0;
    int64_t ultimaMs = 0;
    int prove = 0;
    bool ultimaGiusta = false; // the latest try's outcome
};

class MemoriaProdotti {
public:
    explicit MemoriaProdotti(ParametriMemoria parametri = {});

    // The child's history, any order; the model is rebuilt and his factor fitted to it.
    void carica(std::vector<Prova> storia);
    // One more first try, later than every other: the model follows at once, the factor
    // stays until the next `carica`.
    void aggiungi(const Prova &prova);

    // The chance of a right first try of `p` at `oraMs`; none for a product never tried.
    std::optional<double> richiamo(const Prodotto &p, int64_t oraMs) const;
    const StatoProdotto &stato(const Prodotto &p) const { return stati_.at(p.indice()); }
    // The child's factor on the stabilities of table `tabella` (1..10; 1: as the parameters
    // say; 2: forgets half as fast).
    double fattoreTabella(int tabella) const { return fattori_.at(tabella - 1); }
    // The stability of `p` in days under its table's factor: the day its recall reaches
    // the threshold of 0.9; 0 for a product never tried.
    double stabilitaEfficace(const Prodotto &p) const {
        return stato(p).stabilita * fattoreTabella(p.tabella);
    }

    // Tried products whose recall falls below the threshold by `oraMs`: how many, and which
    // (indices as Prodotto::indice, in order).
    int dovuti(int64_t oraMs) const;
    std::vector<int> quali(int64_t oraMs) const;
    bool dovuto(const Prodotto &p, int64_t oraMs) const;

    // The 11 products of a review board at `oraMs`: the weakest table's, in table order;
    // or, with `prodottiSparsi`, `tavolaDiProdotti`.
    std::array<Prodotto, RigheRipasso> tavola(int64_t oraMs) const;
    // The weakest table at `oraMs` (see `prodottiSparsi`).
    int tabellaPiuDebole(int64_t oraMs) const;
    // Eleven products of any tables, in the order they were chosen: the products due,
    // lowest predicted recall first; then never-tried ones in table order; then the weakest
    // (lowest recall a day later), those just tried last; the last few places go to the
    // best-known products, so that a child who has some always finds them. Never one
    // product twice.
    std::array<Prodotto, RigheRipasso> tavolaDiProdotti(int64_t oraMs) const;

private:
    // The state after a try at `quandoMs` under the child's factor `fattore`; the recall
    // predicted just before it, for a product already tried.
    std::optional<double> applica(StatoProdotto &s, const Prova &prova, double fattore) const;
    double richiamoCon(const StatoProdotto &s, int64_t oraMs, double fattore) const;

    ParametriMemoria par_;
    std::vector<Prova> storia_; // in time order
    std::array<StatoProdotto, NumProdotti> stati_{};
    std::array<double, 10> fattori_{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}; // by table
};

} // namespace numerillo
