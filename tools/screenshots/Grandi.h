// The pictures of the grown-ups' windows for docs/: "Chi gioca?" at home and on a school
// PC, the grown-up's view of a PC's store, and the teacher's window of a class with one
// child's figures, each from the real window over made-up play.
#pragma once

#include <QDir>

namespace numerillo::foto {

// chi-gioca.png, chi-gioca-classe.png and progressi.png; false when one failed.
bool fotografaCasa(const QDir &cartella);

// classe.png and classe-bambino.png, from a PostgreSQL server of its own (as the server's
// tests start one); false, with the reason printed, when none could be started.
bool fotografaClasse(const QDir &cartella);

// Saves the window as it is painted now.
void salva(QWidget &finestra, const QDir &cartella, const char *nome);

} // namespace numerillo::foto
