// One child's progress on paper (or PDF): the grid, the chart, the products missed most and
// the time played, under a heading with the child's name and the date.
#pragma once

#include "LetturaProgressi.h"

#include <QDateTime>

class QPrinter;

namespace numerillo {

struct ProgressiDaStampare {
    QString nome; // the child's, or "tutti i bambini"
    Griglia griglia;
    QList<PuntoPunteggio> punteggi;
    QList<Mancato> mancati;
    QList<GiornoGiocato> giorni;
};

// "lunedì 14 dicembre 2026: 28 minuti, 2 partite".
QString testoGiorno(const GiornoGiocato &g);

// On a printer already set up; false when it could not be opened or failed.
bool stampaProgressi(QPrinter &stampante, const ProgressiDaStampare &dati, const QDateTime &quando);

} // namespace numerillo
