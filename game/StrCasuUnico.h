// A random ordering of every whole number of a range, each once, packed into one text of
// right-aligned fields. Dealing a table uses it to decide which tile gets which product.
#pragma once

#include <QString>
#include <cstdint>

namespace numerillo {

class Casuale;

inline constexpr int LimiteEstrazioni = 1100;

// Minimo..Massimo is the range. Quantita sets the field width (its digits plus a sign
// position); 0 means the size of the range and is replaced by it. The arguments are
// narrowed as numbers are drawn, so callers pass copies when they need theirs unchanged.
// After more than LimiteEstrazioni draws the text built so far is returned as it is.
QString StrCasuUnico(int32_t &Minimo, int32_t &Massimo, int32_t &Quantita, Casuale &caso);

// One field: the number right-aligned in `larghezza` characters, never cut.
QString campoNumero(int64_t numero, int larghezza);

} // namespace numerillo
