// How the process ends once main's own work is done: every file closed, every thread of
// ours joined, the objects of main destroyed.
#pragma once

namespace numerillo {

// Ends the process with `codice`. On Windows it ends it at once: ExitProcess kills the
// other threads wherever they stand (a thread of Qt's pool, the sound output's) before
// the libraries' detach code runs, and a thread killed inside the C++ runtime's guard of
// a static leaves it held; the detach code that meets it next waits forever, so that the
// window has closed and the process stays. Elsewhere it returns `codice` to main.
int fineProcesso(int codice);

} // namespace numerillo
