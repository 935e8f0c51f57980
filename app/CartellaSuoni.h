// Where the game's sound cues are: beside the executable, or in the installed tree.
#pragma once

#include "StatoProgramma.h"

#include <QChar>
#include <QString>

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

} // namespace numerillo
