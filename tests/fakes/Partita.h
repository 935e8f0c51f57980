// The rules of the main window on fakes, without widgets, and the moves the rule tests
// make with them.
#pragma once

#include "Fakes.h"
#include "GiocoTabelle.h"
#include "LayoutTabelle.h"

#include <vector>

namespace numerillo::test {

// Records the cues the rules ask for, in order.
struct RegistroCue final : SuonoCue {
    std::vector<Cue> cues;
    void suona(Cue cue) override { cues.push_back(cue); }
};

// The rules of the main window on fakes, after start-up.
struct Partita {
    StatoProgramma programma;
    FakeCasuale caso;
    RegistroCue suoni;
    GiocoTabelle gioco;
    explicit Partita(const QLocale &locale = QLocale(QLocale::Italian, QLocale::Italy))
        : gioco(geometriaTabelle(), programma, caso, suoni, locale) {
        gioco.avvio();
    }
};

// The slot whose Tag is tile i's value.
inline int casellaDi(const GiocoTabelle &g, int i) {
    for (int k = 0; k < NumRighe; ++k)
        if (g.stato().LblRis[k].Tag == g.stato().LblVal[i].Caption)
            return k;
    return -1;
}

inline int primaLibera(const GiocoTabelle &g) {
    for (int i = 0; i < NumTessere; ++i)
        if (g.tesseraLibera(i))
            return i;
    return -1;
}

inline int libere(const GiocoTabelle &g) {
    int n = 0;
    for (int i = 0; i < NumTessere; ++i)
        n += g.tesseraLibera(i) ? 1 : 0;
    return n;
}

// Press tile i, move to the centre of `r` (twips) and release there.
inline void lascia(GiocoTabelle &g, int i, const Rett &r) {
    g.premiTessera(i);
    g.PosizioneWindowMouse((r.Left + r.Width / 2) / 15.0, (r.Top + r.Height / 2) / 15.0);
    g.rilasciaTessera(i);
}

inline void posaGiusta(GiocoTabelle &g, int i) {
    lascia(g, i, g.stato().LblRis[casellaDi(g, i)].r);
}
inline void posaSbagliata(GiocoTabelle &g, int i) {
    lascia(g, i, g.stato().LblRis[(casellaDi(g, i) + 1) % NumRighe].r);
}

// A table played to its end with one wrong drop first.
inline void finisciConUnErrore(GiocoTabelle &g) {
    posaSbagliata(g, primaLibera(g));
    while (libere(g) > 0)
        posaGiusta(g, primaLibera(g));
}

// Tile i lies at the home of tile `casa`, with the size of the slots.
inline bool aCasa(const GiocoTabelle &g, int i, int casa) {
    const Rett &r = g.stato().LblVal[i].r;
    return r.Left == static_cast<float>(g.stato().PosCasa[casa][0]) &&
           r.Top == static_cast<float>(g.stato().PosCasa[casa][1]) &&
           r.Width == g.stato().LblRis[i].r.Width && r.Height == g.stato().LblRis[i].r.Height;
}

// Every tile waits at its own home, or all on tile 1's home when stacked.
inline bool tutteInAttesa(const GiocoTabelle &g, bool impilate) {
    for (int i = 0; i < NumTessere; ++i)
        if (!aCasa(g, i, impilate ? 1 : i))
            return false;
    return true;
}

} // namespace numerillo::test
