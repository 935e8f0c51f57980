// A printed sheet filled from the top down: lines of text and blocks, each moved to a new
// page when it does not fit what is left of this one. The child's and the class's
// printouts are drawn on it.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>

class QPainter;

namespace numerillo {

class Foglio {
public:
    // `altezza` is a page's height in the painter's units; `nuovaPagina` turns the page
    // and says whether it could.
    Foglio(QPainter &pittore, double altezza, std::function<bool()> nuovaPagina);

    // Whether `alto` more would run off this page (a page already begun).
    bool nonCiSta(double alto) const { return y_ > 0 && y_ + alto > altezza_; }
    // Room for `alto`, on a new page where this one is too full; false once a page could
    // not be turned, and from then on.
    bool spazio(double alto);
    // One line of text at the left edge.
    void riga(const QString &testo, const QFont &carattere, QColor colore = Qt::black);
    void scendi(double quanto) { y_ += quanto; }

    double y() const { return y_; }
    QPainter &pittore() { return pittore_; }
    // False when a page could not be turned: the rest was not drawn.
    bool intero() const { return intero_; }

private:
    QPainter &pittore_;
    double altezza_;
    std::function<bool()> nuovaPagina_;
    double y_ = 0;
    bool intero_ = true;
};

} // namespace numerillo
