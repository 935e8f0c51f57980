/*
 * Works out how large the game may be drawn, with the system's scale as the ceiling. Start-up goes
 * through scalaAllAvvio, whose resolution check itself measures the screen with pixelReali.
 */
#include "ScalaFinestra.h"

#include "Twips.h"
#include "VerificaRisoluzione.h"

#include <algorithm>
#include <cmath>

namespace numerillo {

QSize pixelReali(const ScreenService &schermo) {
    const QSize logico = schermo.sizePx();
    const double scala = schermo.scala();
    return {static_cast<int>(arrotonda(logico.width() * scala)),
            static_cast<int>(arrotonda(logico.height() * scala))};
}

double scalaScelta(const ScreenService &schermo, QSize finestra) {
    const double sistema = schermo.scala();
    const QRect libero = schermo.disponibilePx();
    if (finestra.isEmpty() || libero.isEmpty() || sistema <= 0)
        return sistema;
    // The free area in the screen's own pixels, and the scale at which the window fills it.
    const double riempie = std::min(libero.width() * sistema / finestra.width(),
                                    libero.height() * sistema / finestra.height());
    if (riempie >= sistema)
        return sistema;
    // Rounded down, as rounding up would overflow the free area: 0.8667 gives 0.86. The tiny
    // addend keeps a product like 28.999999999999996 at 29, and the floor of 0.01 keeps the scale
    // above zero.
    return std::max(0.01, std::floor(riempie * 100.0 + 1e-9) / 100.0);
}

double scalaAllAvvio(const ScreenService &schermo, QSize finestra, const QString &risoluzione) {
    if (!risoluzioneSufficiente(risoluzione, schermo))
        return schermo.scala();
    return scalaScelta(schermo, finestra);
}

} // namespace numerillo
