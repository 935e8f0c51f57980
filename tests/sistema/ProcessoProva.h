// What the tests ask of the operating system about processes, threads and users: the
// system's own answers are in ProcessoProva_posix.cpp and ProcessoProva_windows.cpp.
#pragma once

#include <QSet>
#include <QString>

namespace numerillo::test {

// Root on Unix: the tests may then hand files to another user so that permissions count.
// Never on Windows, where the tests run as the one user Wine has.
bool comeAmministratore();
// Gives the file or folder to the user `utente` (and its group of the same number).
bool cediA(const QString &percorso, int utente);
// Becomes the user `utente` for good; false when that cannot be done.
bool diventaUtente(int utente);

// The ids of this process's threads, as the system lists them.
QSet<QString> filiDelProcesso();

// Whether QFile::setPermissions takes reading and writing away as Unix modes do.
bool permessiComeModi();

// Whether the system can stop a process's writes past a size (RLIMIT_FSIZE), and doing it:
// writes past `byte` then fail as on a full disk; a negative `byte` lifts the limit.
bool limiteFileDisponibile();
bool limitaFile(qint64 byte);

} // namespace numerillo::test
