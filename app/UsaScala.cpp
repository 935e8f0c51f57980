#include "UsaScala.h"

#include <QGuiApplication>
#include <QScreen>
#include <private/qhighdpiscaling_p.h>

namespace numerillo {

void usaScala(double scala) {
    const QScreen *schermo = QGuiApplication::primaryScreen();
    if (!schermo || scala <= 0)
        return;
    // Qt's public switch for this, QT_SCALE_FACTOR, is read only as the application starts,
    // before the screen can be asked. Its global factor multiplies the system's own: it is
    // first set back to 1 (undoing a QT_SCALE_FACTOR of the user's), so that the screen's
    // ratio then shows the system's alone.
    QHighDpiScaling::setGlobalFactor(1.0);
    const double sistema = schermo->devicePixelRatio();
    if (sistema > 0)
        QHighDpiScaling::setGlobalFactor(scala / sistema);
}

} // namespace numerillo
