// The words and faces the main window shows for the game's state: the overlap switch's
// caption and tooltip, the caption over the table number, the side panel's font.
#pragma once

#include "StatoTabelle.h"

#include <QString>

namespace numerillo {

// The switch names what the next click does; until it is first clicked it shows the
// design's caption and tooltip.
QString didascaliaCheck1(const StatoTabelle &s);
QString suggerimentoCheck1(const StatoTabelle &s);

// Label6, over the table number: the table, or the review board.
QString didascaliaLabel6(const StatoTabelle &s);

// The report in "Courier", left-aligned; the instructions in "MS Sans Serif", centred.
QString carattereProspetto(ContenutoProspetto contenuto);
Qt::Alignment allineamentoProspetto(ContenutoProspetto contenuto);

} // namespace numerillo
