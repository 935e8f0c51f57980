/*
 * Keeps one downward position per page and turns the page before whatever would overflow it; a
 * block taller than a whole page is still let through, from the top.
 */
#include "Foglio.h"

#include <QFontMetricsF>
#include <QPainter>

namespace numerillo {

Foglio::Foglio(QPainter &pittore, double altezza, std::function<bool()> nuovaPagina)
    : pittore_(pittore), altezza_(altezza), nuovaPagina_(std::move(nuovaPagina)) {}

bool Foglio::spazio(double alto) {
    if (nonCiSta(alto)) {
        // After one failed turn `nuovaPagina_` is not called again.
        intero_ = intero_ && nuovaPagina_();
        y_ = 0;
    }
    return intero_;
}

void Foglio::riga(const QString &testo, const QFont &carattere, QColor colore) {
    const QFontMetricsF m(carattere);
    if (!spazio(m.height()))
        return;
    pittore_.setFont(carattere);
    pittore_.setPen(colore);
    pittore_.drawText(QPointF(0, y_ + m.ascent()), testo);
    y_ += m.lineSpacing();
}

} // namespace numerillo
