// What the rules tell about the play as it happens, for a record of it to be kept: each
// judged drop and each finished table. The rules call it within the event that judged the
// drop; whoever listens must not make them wait.
#pragma once

#include <cstdint>
#include <optional>

namespace numerillo {

// How a tile was carried.
enum class Mezzo { Mouse, Tastiera, Tocco };

struct Goccia {
    int32_t tabella = 0;
    std::optional<int32_t> fattore; // the slot dropped on; none away from every slot
    int32_t valore = 0;             // the tile's value
    bool esatta = false;
    Mezzo mezzo = Mezzo::Mouse;
    int64_t durataMs = 0; // since the tile was picked up
    // The row's first try since dealing: its first drop judged on a slot, charged to it,
    // unless it was the last tile with one free slot. A slip (a tile let go on no slot)
    // is never one and leaves the row's first try to come.
    bool prima = false;
};

struct TabellaFinita {
    int32_t tabella = 0;
    int32_t tentativi = 0;
    int32_t errori = 0;
    int32_t esatti = 0;
    int32_t decimi = 0;   // the score in tenths: 78 for 7,8
    int64_t durataMs = 0; // from the first pick-up after dealing to the last drop
    bool ripasso = false; // a review board: `tabella` is then the table chosen before it
};

class Registro {
public:
    virtual ~Registro() = default;
    virtual void goccia(const Goccia &g) = 0;
    virtual void tabellaFinita(const TabellaFinita &t) = 0;

protected:
    Registro() = default;
    Registro(const Registro &) = default;
    Registro &operator=(const Registro &) = default;
};

} // namespace numerillo
