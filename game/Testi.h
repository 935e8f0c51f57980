// Fixed texts of the program that are built from pieces.
#pragma once

#include <QString>

namespace numerillo {

// The instructions shown in the side panel: five paragraphs on the mouse, then one on the
// keyboard and screen readers, ending with a line break.
QString testoIstruzioni();
// The paragraph added to them for a child with Ripasso on, ending with a line break.
QString testoIstruzioniRipasso();
// What a grown-up's view of a child with Ripasso on adds to its heading: ": N prodotti da
// ripassare oggi".
QString testoDaRipassareOggi(int quanti);
// The random-table icon's tooltip for a child with Ripasso on.
inline const QString SuggerimentoRipasso =
    QStringLiteral("  Ripassa la tabellina che ricordi meno  ");

} // namespace numerillo
