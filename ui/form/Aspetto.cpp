#include "Aspetto.h"

#include <QRect>
#include <cmath>

namespace numerillo {

QFont fontDa(const Carattere &c) {
    QFont font(QString::fromLatin1(c.famiglia));
    font.setPixelSize(static_cast<int>(std::lround(c.punti * 96.0F / 72.0F)));
    font.setBold(c.grassetto);
    font.setItalic(c.corsivo);
    return font;
}

QRect pixelDa(const Rett &r) {
    const int x1 = arrotonda(r.Left / TwipsPerPixel);
    const int y1 = arrotonda(r.Top / TwipsPerPixel);
    const int x2 = arrotonda((r.Left + r.Width) / TwipsPerPixel);
    const int y2 = arrotonda((r.Top + r.Height) / TwipsPerPixel);
    return {x1, y1, x2 - x1, y2 - y1};
}

} // namespace numerillo
