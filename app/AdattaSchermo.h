// Keeps a window whole on its screen: each time it is shown it is made no larger than the
// screen's free area (less the taskbar and panels) and placed inside it. A window whose
// content is larger then scrolls it (the grown-ups' windows hold theirs in a scroll area).
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace numerillo {

// Where a window of `finestra` (client area) with `cornice` around it goes in `libero`:
// no larger than the area allows, centred in it when `centra`, otherwise moved only as
// far as it must to lie inside.
QRect rettangoloNelloSchermo(QRect finestra, QMargins cornice, QRect libero, bool centra);

// Installs the fitting on a top-level window (a plain window, a dialog). A window whose
// content lies in a scroll area of its own, named `AreaFinestra`, is first made as large
// as that content asks (as far as the free area allows), so that it scrolls only where
// the screen is too small.
void adattaAlloSchermo(QWidget *finestra);
inline constexpr char AreaFinestra[] = "scorriFinestra";

} // namespace numerillo
