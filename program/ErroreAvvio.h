// An error that ends the program before its window opens, said where the person who
// started it sees it: on the terminal, and in a window when one can be seen (a program
// started from a desktop's menu has no terminal anyone reads).
#pragma once

#include "Services.h"

#include <QString>

namespace numerillo {

struct AvvisoAvvio {
    QString titolo;
    QString testo; // Italian, may hold several sentences
    QString guida; // the guide that explains it ("insegnanti"), offered in the window
};

// The class window without a school's server set on this PC.
AvvisoAvvio avvisoSenzaServer();

// Prints "numerillo: ..." on standard error and, when `finestra`, shows the notice with
// a button that opens the guide. Returns the exit status, 1.
int avvisaEFinisci(const AvvisoAvvio &avviso, GuideService &guide, bool finestra);

// False where no one can see a window (Qt's offscreen and minimal platforms).
bool finestreVisibili();

} // namespace numerillo
