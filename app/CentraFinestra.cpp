/*
 * Centres a window by halving the space left over, in twips, then turns the corner back into
 * pixels.
 */
#include "CentraFinestra.h"

#include "Twips.h"

namespace numerillo {

QPointF CentraForm(QSizeF schermoTwips, QSizeF finestraTwips) {
    const auto left = static_cast<float>((schermoTwips.width() - finestraTwips.width()) / 2);
    const auto top = static_cast<float>((schermoTwips.height() - finestraTwips.height()) / 2);
    return {left, top};
}

QPoint angoloCentrato(const ScreenService &schermo, QSizeF finestraTwips) {
    const QRect libero = schermo.disponibilePx();
    const QSizeF liberoTwips(libero.width() * schermo.twipsPerPixelX(),
                             libero.height() * schermo.twipsPerPixelY());
    const QPointF angolo = CentraForm(liberoTwips, finestraTwips);
    // The corner is relative to the free area, so that area's own origin is added: at 15 twips per
    // pixel, 8400 twips is 560 pixels from its left edge.
    return libero.topLeft() + QPoint(arrotonda(angolo.x() / schermo.twipsPerPixelX()),
                                     arrotonda(angolo.y() / schermo.twipsPerPixelY()));
}

} // namespace numerillo
