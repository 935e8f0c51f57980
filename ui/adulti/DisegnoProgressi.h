// How the progress figures are drawn, on screen and on paper alike: the colour of a
// product's share of right first drops, a grid cell, and the chart of finished tables.
#pragma once

#include "LetturaProgressi.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace numerillo {

// Fewer first drops than this say too little: the cell is hatched grey.
inline constexpr int ProveMinime = 3;

// A sequential orange-to-blue scale through a pale middle: told apart by readers who do not
// see red from green, and by lightness alone in grey print.
// The face every painted figure and printed sheet uses, at `px` pixels.
QFont arial(double px, bool grassetto = false);

QColor coloreQuota(double quota);
// Black or white, whichever reads better on `sfondo`.
QColor testoSu(const QColor &sfondo);

// "67%", "2 prove", "–".
QString testoCella(const CellaGriglia &c);
// "7 X 8: 67% giuste su 3", "7 X 8: 2 prove, troppo poche", "7 X 8: nessuna prova".
QString nomeCella(int tabella, int fattore, const CellaGriglia &c);

void disegnaCella(QPainter &pittore, const QRectF &r, const CellaGriglia &c, bool fuoco);

// The colour scale and the mark of too few tries, in a strip about 11 cells wide.
void disegnaLegenda(QPainter &pittore, const QRectF &r);

// The grid with its headings and its legend below, filling `r`.
void disegnaGriglia(QPainter &pittore, const QRectF &r, const Griglia &g);

// The points the chart draws: one per table and day, or per week or month when the days
// are too many to tell apart.
struct PuntoGrafico {
    QDate da;
    int tabella = 0;
    int quante = 0;
    double media = 0; // score 0-10
};
QList<PuntoGrafico> puntiGrafico(const QList<PuntoPunteggio> &punti);

// Scores 0-10 over time: the mean of each day (or week, month) as a line, each table as a
// dot with its number in it. `tabella` 0: every table.
void disegnaGrafico(QPainter &pittore, const QRectF &r, const QList<PuntoPunteggio> &punti,
                    int tabella);

} // namespace numerillo
