/*
 * Answers by Unix calls and /proc, or by a constant where the system's behaviour is fixed. The
 * time zone, user and file size limit are changed for the whole process, so they outlast the call.
 * Root's work, such as cediA, must come before diventaUtente.
 */
#include "ProcessoProva.h"

#include <QDir>
#include <QFile>

#include <ctime>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numerillo::test {

bool comeAmministratore() {
    return ::geteuid() == 0;
}

bool privato(const QString &percorso) {
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0)
        return false;
    // Only the nine permission bits are compared, and exactly: a folder at 0750 fails.
    return (st.st_mode & 0777u) == (S_ISDIR(st.st_mode) ? 0700u : 0600u);
}

bool attesaPrimaDellaFine() {
    return true;
}

bool fusoDiRoma() {
    ::setenv("TZ", "Europe/Rome", 1);
    ::tzset();
    return true;
}

bool fusoDi(const char *zona) {
    ::setenv("TZ", zona, 1);
    ::tzset();
    return true;
}

void righeSoloAFineRiga() {}

bool rinominaFileAperti() {
    return true;
}

bool cediA(const QString &percorso, int utente) {
    return ::chown(QFile::encodeName(percorso).constData(), utente, utente) == 0;
}

bool diventaUtente(int utente) {
    if (::geteuid() != 0)
        return true;
    // The groups go first: once setuid has given up root, the process may no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(utente) != 0 || ::setuid(utente) != 0)
        return false;
    // Changing user makes the process undumpable, which stops the leak checker of the
    // sanitizer build from inspecting its own threads.
    ::prctl(PR_SET_DUMPABLE, 1);
    return true;
}

QSet<QString> filiDelProcesso() {
    const QStringList fili =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return {fili.begin(), fili.end()};
}

bool permessiComeModi() {
    return true;
}

bool limiteFileDisponibile() {
    return true;
}

// With SIGXFSZ ignored, a write past the limit returns an error instead of killing the process.
bool limitaFile(qint64 byte) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    if (::getrlimit(RLIMIT_FSIZE, &r) != 0)
        return false;
    // Only the soft limit moves; the hard one is kept as read.
    r.rlim_cur = byte < 0 ? RLIM_INFINITY : static_cast<rlim_t>(byte);
    return ::setrlimit(RLIMIT_FSIZE, &r) == 0;
}

} // namespace numerillo::test
