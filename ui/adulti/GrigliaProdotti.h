// The grid of the 110 products on screen: one focusable cell per product, named for screen
// readers ("7 X 8: 67% giuste su 3"), moved through with the arrows.
#pragma once

#include "GrigliaCelle.h"
#include "LetturaProgressi.h"

namespace numerillo {

// A product's cell: its row is the table, its column the factor.
using CellaProdotto = CellaFigura;

// The colour scale and the hatched mark of too few tries, under the grid.
class LegendaGriglia final : public QWidget {
public:
    explicit LegendaGriglia(QWidget *genitore = nullptr);
    QSize sizeHint() const override { return {560, 46}; }

protected:
    void paintEvent(QPaintEvent *evento) override;
};

class GrigliaProdotti final : public GrigliaCelle {
public:
    explicit GrigliaProdotti(QWidget *genitore = nullptr);
    void mostra(const Griglia &g);
    // Marks the products due for review (Ripasso), by Prodotto index; none when empty.
    void segnaRipasso(const QList<int> &dovuti);
};

} // namespace numerillo
