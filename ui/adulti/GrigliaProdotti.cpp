/*
 * Builds the grid of tables 1 to 10 by factors 0 to 10, and the legend's widget. The constructor
 * makes every cell with empty data; mostra then fills them and clears the marks, so segnaRipasso
 * has to come after it.
 */
#include "GrigliaProdotti.h"

#include "DisegnoProgressi.h"

#include <QPainter>

namespace numerillo {

LegendaGriglia::LegendaGriglia(QWidget *genitore) : QWidget(genitore) {
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LegendaGriglia::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    disegnaLegenda(pittore, QRectF(rect()).adjusted(0, 2, 0, -2));
}

GrigliaProdotti::GrigliaProdotti(QWidget *genitore)
    : GrigliaCelle(QStringLiteral("Prodotti giusti al primo tentativo"), 1, 0, 10, genitore) {
    const QString stile = QStringLiteral("color: #000080;");
    for (int f = 0; f <= 10; ++f)
        intestazione(QStringLiteral("X %1").arg(f), 0, f + 1, Qt::AlignCenter, 16, stile);
    for (int t = 1; t <= 10; ++t) {
        intestazione(QString::number(t), t, 0, Qt::AlignCenter, 16, stile);
        for (int f = 0; f <= 10; ++f) {
            CellaFigura *c = nuovaCella(t, f + 1);
            c->setMinimumSize(50, 38);
            c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            c->mostra({}, nomeCella(t, f, {}));
        }
    }
    // Gives the grid its first Tab stop; it waits for the cells, since cella finds nothing before
    // they exist.
    rendiCorrente(cella(1, 0));
}

void GrigliaProdotti::mostra(const Griglia &g) {
    for (int t = 1; t <= 10; ++t)
        for (int f = 0; f <= 10; ++f) {
            cella(t, f)->mostra(g.a(t, f), nomeCella(t, f, g.a(t, f)));
            cella(t, f)->setSegnata(false);
        }
}

void GrigliaProdotti::segnaRipasso(const QList<int> &dovuti) {
    for (const int i : dovuti) {
        // Eleven factors to a table: 83 gives 83 / 11 + 1 = 8 and 83 % 11 = 6, so 8 X 6. An index
        // outside 0 to 109 has no cell.
        CellaFigura *c = cella(i / 11 + 1, i % 11);
        c->setSegnata(true);
        // The words are added to the name mostra gave; a second call without mostra between would
        // add them twice.
        const QString nome = c->accessibleName() + QStringLiteral(", da ripassare");
        c->setAccessibleName(nome);
        c->setToolTip(nome);
    }
}

} // namespace numerillo
