// A class on paper (or PDF): its name and the date, the children by tables, the class's
// grid of the 110 products and the products it misses most. Cells and grid are drawn by
// DisegnoProgressi, as on screen and on the PC's sheet.
#pragma once

#include "LetturaClasse.h"

#include <QDateTime>
#include <QSizeF>
#include <functional>

class QPainter;
class QPrinter;

namespace numerillo {

struct ClasseDaStampare {
    QString nome;
    QList<RigaClasse> righe;
    Griglia griglia;
    QList<Mancato> mancati;
};

// The page is drawn in screen-like pixels, this many across.
inline constexpr double LarghezzaPaginaClasse = 720;

// Draws the class on `pittore`, already scaled to LarghezzaPaginaClasse across, on pages
// `altezza` tall; `nuovaPagina` turns the page (false: stop there). True when every page
// was turned.
bool disegnaClasse(QPainter &pittore, double altezza, const ClasseDaStampare &dati,
                   const QDateTime &quando, const std::function<bool()> &nuovaPagina);

// On a printer already set up; false when it could not be opened or failed.
bool stampaClasse(QPrinter &stampante, const ClasseDaStampare &dati, const QDateTime &quando);

} // namespace numerillo
