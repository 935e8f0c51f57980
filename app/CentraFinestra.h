// Where a window goes so that it stands in the middle of the screen.
#pragma once

#include "Services.h"

#include <QPoint>
#include <QPointF>
#include <QSizeF>

namespace numerillo {

// The window's top-left corner, in twips, that centres it on the screen. No clamping.
QPointF CentraForm(QSizeF schermoTwips, QSizeF finestraTwips);
// The window's top-left corner, in logical pixels, that centres it on the screen's free
// area (CentraForm on that area, from its corner): a taskbar never covers a window that
// fits beside it.
QPoint angoloCentrato(const ScreenService &schermo, QSizeF finestraTwips);

} // namespace numerillo
