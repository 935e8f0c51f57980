// The first painted frame of a window: what should wait until it is on screen, and the
// start-up measurement. When NUMERILLO_FIRST_FRAME_T0 holds the launch time (nanoseconds
// since the epoch, as `date +%s%N` prints it), the program prints the milliseconds from
// launch to its first painted frame, then the processor time the program has used by
// then, and quits; bench/run.sh uses it. With
// NUMERILLO_FIRST_FRAME_PNG set as well, it saves that frame, as the screen shows it, to
// the PNG file named there.
#pragma once

#include <QWidget>
#include <functional>

namespace numerillo {

// Runs `azione` once, right after the window's first frame has been painted.
void dopoPrimoFotogramma(QWidget &finestra, std::function<void()> azione);

void misuraPrimoFotogramma(QWidget &finestra);

} // namespace numerillo
