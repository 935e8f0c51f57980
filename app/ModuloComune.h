// The shared module: the sound folder, the display check and window centring, used by
// every window of the program.
#pragma once

#include "Services.h"
#include "StatoProgramma.h"

#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace numerillo {

// Where an installed program keeps its cues, relative to the executable's folder
// ("../share/numerillo/Suoni" on Linux), as the build's install layout sets it.
QString cartellaSuoniInstallati();

// PercorsoSuoni = the "Suoni" folder beside the executable, followed by a separator and
// without a doubled separator when the folder is a root; SuoniAttivi = true.
// Beside the executable comes first: that is where the build tree (and a program copied
// as one folder) keeps its cues. When no such folder exists but the installed one does
// (`suoniInstallati`, relative to the executable's folder), that one is used instead.
void ImpostaPercorsoSuoni(StatoProgramma &programma, const QString &cartellaEseguibile,
                          QChar separatore,
                          const QString &suoniInstallati = cartellaSuoniInstallati());
// The same for the running program, with the platform's separator. With
// NUMERILLO_DIAGNOSTICS set it prints the folder on standard output.
void ImpostaPercorsoSuoni(StatoProgramma &programma);

// True when the screen has at least the given "WIDTHxHEIGHT" less 10 pixels on each
// axis, counted in the screen's own pixels (as the display settings show its resolution),
// not in logical ones: a 1920x1080 screen at 150 % passes.
bool risoluzioneSufficiente(const QString &risoluzione, const ScreenService &schermo);
// The same check; when it fails, warns with the screen's own pixels, offers the display
// settings and returns false.
bool VerificaRisoluzione(const QString &risoluzione, const ScreenService &schermo,
                         MessageBoxService &messaggi, CommandService &comandi);

QString messaggioRisoluzione(int larghezza, int altezza, const QString &risoluzione);

struct ComandoEsterno {
    QString programma;
    QStringList argomenti;
};
// The display settings of this desktop: the control panel page on Windows, elsewhere the
// first settings tool found among the common desktops'.
std::optional<ComandoEsterno> comandoImpostazioniSchermo(const CommandService &comandi);

// The window's top-left corner, in twips, that centres it on the screen. No clamping.
QPointF CentraForm(QSizeF schermoTwips, QSizeF finestraTwips);
// The window's top-left corner, in logical pixels, that centres it on the screen's free
// area (CentraForm on that area, from its corner): a taskbar never covers a window that
// fits beside it.
QPoint angoloCentrato(const ScreenService &schermo, QSizeF finestraTwips);

} // namespace numerillo
