// Start-up measurement: when NUMERILLO_FIRST_FRAME_T0 holds the launch time (nanoseconds
// since the epoch, as `date +%s%N` prints it), the program prints the milliseconds from
// launch to its first painted frame and quits. bench/run.sh uses it.
#pragma once

#include <QWidget>

namespace numerillo {

void misuraPrimoFotogramma(QWidget &finestra);

} // namespace numerillo
