// The display check: a screen too small for the game is refused, with an offer to open
// the desktop's display settings.
#pragma once

#include "Services.h"

#include <QString>

namespace numerillo {

// True when the screen has at least the given "WIDTHxHEIGHT" less 10 pixels on each
// axis, counted in the screen's own pixels (as the display settings show its resolution),
// not in logical ones: a 1920x1080 screen at 150 % passes.
bool risoluzioneSufficiente(const QString &risoluzione, const ScreenService &schermo);
// The same check; when it fails, warns with the screen's own pixels, offers the display
// settings and returns false.
bool VerificaRisoluzione(const QString &risoluzione, const ScreenService &schermo,
                         MessageBoxService &messaggi, CommandService &comandi);

QString messaggioRisoluzione(int larghezza, int altezza, const QString &risoluzione);

} // namespace numerillo
