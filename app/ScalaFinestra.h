// The scale the game draws itself at: the system's own, or less when the main window with
// its side panel open would not lie wholly in the screen's free area at it.
#pragma once

#include "Services.h"

#include <QSize>
#include <QString>

namespace numerillo {

// The screen's own pixels, as the system's display settings name its resolution: the
// logical size times the scale, rounded.
QSize pixelReali(const ScreenService &schermo);

// The largest scale at or below the system's at which a window of `finestra` logical
// pixels at scale 1 lies wholly in the free area. Below the system's scale it is taken
// down to whole hundredths, so that Qt's rounding of the smaller logical screen still
// leaves the window room.
double scalaScelta(const ScreenService &schermo, QSize finestra);

// The scale start-up draws the game at: scalaScelta, or the system's own on a screen the
// display check refuses for `risoluzione` (its warning is drawn as the system draws).
double scalaAllAvvio(const ScreenService &schermo, QSize finestra, const QString &risoluzione);

} // namespace numerillo
