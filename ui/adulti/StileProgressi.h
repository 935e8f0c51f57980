// The look the grown-ups' windows share (the PC's progress, the class, a child of the
// class): warm paper, the game's blue headings, a framed line for problems.
#pragma once

#include <QString>

namespace numerillo {

// The style sheet for the window whose object name is `finestra`.
QString stileProgressi(const QString &finestra);

} // namespace numerillo
