/*
 * Turns the game's state into captions, tooltips and text style for the main window, without
 * changing that state. Texts not chosen by the state come from the layout entry.
 */
#include "AspettoTabelle.h"

#include "LayoutTabelle.h"

namespace numerillo {

// After the first click a switch that is on offers "Vedi tutti i risultati", the way back.
QString didascaliaCheck1(const StatoTabelle &s) {
    if (!s.Check1Cliccato)
        return voceTabelle(QStringLiteral("Check1")).a.testo;
    return s.Check1Value ? QStringLiteral("Vedi tutti i risultati")
                         : QStringLiteral("Sovrapponi i risultati");
}

QString suggerimentoCheck1(const StatoTabelle &s) {
    if (!s.Check1Cliccato)
        return voceTabelle(QStringLiteral("Check1")).a.suggerimento;
    return s.Check1Value ? QStringLiteral("  E' più facile con i risultati tutti visibili  ")
                         : QStringLiteral("  E' più difficile con i risultati sovrapposti  ");
}

QString didascaliaLabel6(const StatoTabelle &s) {
    return s.TavolaRipasso ? QStringLiteral("Ripasso")
                           : voceTabelle(QStringLiteral("Label6")).a.testo;
}

QString carattereProspetto(ContenutoProspetto contenuto) {
    return contenuto == ContenutoProspetto::Prospetto ? QStringLiteral("Courier")
                                                      : QStringLiteral("MS Sans Serif");
}

// Goes with the font above: a report lines up in fixed-width Courier, and centring each line would
// break its columns.
Qt::Alignment allineamentoProspetto(ContenutoProspetto contenuto) {
    return contenuto == ContenutoProspetto::Prospetto ? Qt::AlignLeft : Qt::AlignHCenter;
}

} // namespace numerillo
