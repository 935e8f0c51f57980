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

// Whether the file or folder the program made is as private as it means it to be: on Unix
// the user's alone (a folder 0700, a file 0600); on Windows, where the program never
// writes an access list, granting no one anything the system does not give an object made
// in the same folder with no list of its own (the profile's list, inherited).
bool privato(const QString &percorso);

// Whether QThread::wait can return while the system thread still runs its thread-local
// destructors: on Unix it can (Qt is told by the thread's last step), on Windows it cannot
// (Qt waits on the thread's handle, signalled once the thread is gone).
bool attesaPrimaDellaFine();

// Rome's time zone for the whole process, before anything reads the local time (the tests'
// history is Rome's). On Unix by TZ; on Windows the system's zone is the test environment's
// (Wine takes it from its own TZ), and a TZ in the process's own environment, which the C
// runtime would read as UTC, is taken away. False when the zone is not Rome's.
bool fusoDiRoma();
// Another zone (an IANA name) for the whole process, until the next call; fusoDi("Europe/Rome")
// is fusoDiRoma(). False where the process cannot choose (on Windows, every zone but Rome's).
bool fusoDi(const char *zona);

// Lines written to stdout end in "\n" alone, as on Unix (Windows' C runtime would write
// "\r\n" for a pipe too).
void righeSoloAFineRiga();

// Whether a file another process has open can be renamed: on Unix it can; on Windows not
// while SQLite holds it (it opens files without FILE_SHARE_DELETE).
bool rinominaFileAperti();

// The ids of this process's threads, as the system lists them.
QSet<QString> filiDelProcesso();

// Whether QFile::setPermissions takes reading and writing away as Unix modes do.
bool permessiComeModi();

// Whether the system can stop a process's writes past a size (RLIMIT_FSIZE), and doing it:
// writes past `byte` then fail as on a full disk; a negative `byte` lifts the limit.
bool limiteFileDisponibile();
bool limitaFile(qint64 byte);

} // namespace numerillo::test
