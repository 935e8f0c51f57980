// What a rule did, returned by the rule: the window shows it and the tests read it,
// instead of finding the effect by comparing the state before and after.
#pragma once

#include "Cue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace numerillo {

// What an icon click asks of the window besides the state it changed.
enum class Effetto { Nessuno, ApriInformazioni, Esci };

struct Esito {
    // What a judged drop counted.
    enum class Conta { Niente, Esatta, Sbagliata };

    std::optional<int32_t> tessera; // the tile that moved: judged, or put back mid-drag
    Conta conta = Conta::Niente;
    std::vector<Cue> cue;               // the cues asked for, in order
    bool distribuita = false;           // a table or a review board was dealt
    bool finita = false;                // the drop finished the table
    int32_t decimi = 0;                 // then its score, in tenths
    Effetto effetto = Effetto::Nessuno; // for an icon click

    bool esatta() const { return conta == Conta::Esatta; }

    // A rule that calls another takes in what the other did, after its own.
    Esito &operator+=(const Esito &altro) {
        if (altro.tessera)
            tessera = altro.tessera;
        if (altro.conta != Conta::Niente)
            conta = altro.conta;
        cue.insert(cue.end(), altro.cue.begin(), altro.cue.end());
        distribuita = distribuita || altro.distribuita;
        if (altro.finita) {
            finita = true;
            decimi = altro.decimi;
        }
        if (altro.effetto != Effetto::Nessuno)
            effetto = altro.effetto;
        return *this;
    }
};

} // namespace numerillo
