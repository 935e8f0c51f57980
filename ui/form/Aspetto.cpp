/*
 * Turns the fonts and twips rectangles of the layout tables into Qt fonts and pixel rectangles.
 */
#include "Aspetto.h"

#include <QRect>
#include <cmath>

namespace numerillo {

QFont fontDa(const Carattere &c) {
    QFont font(QString::fromLatin1(c.famiglia));
    // 8.25 points * 96 / 72 is 11 pixels.
    font.setPixelSize(static_cast<int>(std::lround(c.punti * 96.0F / 72.0F)));
    font.setBold(c.grassetto);
    font.setItalic(c.corsivo);
    return font;
}

QRect pixelDa(const Rett &r) {
    return {arrotonda(r.Left / TwipsPerPixel), arrotonda(r.Top / TwipsPerPixel),
            arrotonda(r.Width / TwipsPerPixel), arrotonda(r.Height / TwipsPerPixel)};
}

} // namespace numerillo
