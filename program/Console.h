// The command line's output where the person who typed it can read it.
#pragma once

namespace numerillo {

// A Windows program with windows has no console of its own: when started from one (a
// technician's `numerillo --esporta`), its output goes to that console. Elsewhere, and
// when the output is already redirected, nothing changes.
void collegaConsole();

} // namespace numerillo
