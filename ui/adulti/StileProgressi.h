// The look the grown-ups' windows share (the PC's progress, the class, a child of the
// class): warm paper, the game's blue headings, a framed line for problems.
#pragma once

#include <QString>

class QPushButton;

namespace numerillo {

// The style sheet for the window whose object name is `finestra`.
QString stileProgressi(const QString &finestra);

// Makes a switch of these windows wide enough for its text in both states (the bold of
// "on" included). Called once the button is in its window.
void larghezzaAncheAcceso(QPushButton *pulsante);

} // namespace numerillo
