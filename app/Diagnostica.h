// A line about where the game found its parts, for the install test and for whoever looks
// into a set-up: printed on standard output only while NUMERILLO_DIAGNOSTICS is set, so a
// player never sees it.
#pragma once

#include <QString>

namespace numerillo {

void diagnostica(const char *cosa, const QString &valore);

} // namespace numerillo
