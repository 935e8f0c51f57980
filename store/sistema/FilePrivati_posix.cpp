// The store's folder and file on Linux and other Unix systems: modes 0700 and 0600, the
// filesystem's type from statfs, the file size limit from RLIMIT_FSIZE.
#include "Archivio.h"
#include "sistema/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <sys/vfs.h>
#endif

namespace numerillo {

// Takes the rights of group and others off the folder and the files directly in it; subfolders are
// not entered. What belongs to another user is left alone, and a chmod that fails is not reported.
void rendiPrivata(const QString &cartella) {
    const auto stringi = [](const QByteArray &nome, bool cartella) {
        struct stat st {};
        // lstat: a link is left alone, and so is what it points to.
        if (::lstat(nome.constData(), &st) != 0 || st.st_uid != ::geteuid() ||
            (st.st_mode & 077) == 0)
            return;
        // The mask only takes rights away: 0644 becomes 0600, and a read-only 0444 becomes 0400,
        // not writable. The type test also leaves out the sockets and pipes that QDir::System
        // lists.
        if (cartella ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
            ::chmod(nome.constData(), st.st_mode & 07700);
    };
    stringi(QFile::encodeName(cartella), true);
    const QDir dir(cartella);
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        stringi(QFile::encodeName(dir.filePath(nome)), false);
}

QString giornalePerCartella(const QString &cartella) {
#if defined(Q_OS_LINUX)
    struct statfs fs {};
    // When statfs fails, the answer falls through to "wal", as on the other systems.
    if (::statfs(QFile::encodeName(cartella).constData(), &fs) == 0)
        return giornalePerFilesystem(static_cast<unsigned long>(fs.f_type));
#else
    Q_UNUSED(cartella);
#endif
    return QStringLiteral("wal");
}

namespace sistema {

int creaUnaCartella(const QString &cartella) {
    if (::mkdir(QFile::encodeName(cartella).constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

EsitoFile preparaFilePrivato(const QString &percorso) {
    const QByteArray file = QFile::encodeName(percorso);
    const QByteArray dir = QFile::encodeName(QFileInfo(percorso).absolutePath());
    const auto errore = [](int e) {
        return EsitoFile{FileTrovato::Errore, e};
    };
    struct stat st {};
    // stat follows links, so a link is judged by what it points to. The tests below run from the
    // worst finding to the mildest, and the first that fits is the answer: a file of mode 0000 is
    // Illeggibile for an ordinary user, one of 0444 SolaLettura.
    if (::stat(file.constData(), &st) != 0) {
        if (::access(dir.constData(), W_OK | X_OK) != 0)
            return errore(errno);
        // O_EXCL never opens a file that is already there. If another process makes it between
        // stat and here, EEXIST is no error: the file exists, which is all that was wanted.
        const int fd = ::open(file.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return errore(errno);
        if (fd >= 0)
            ::close(fd);
    } else if (S_ISDIR(st.st_mode)) {
        return {FileTrovato::Cartella};
    } else if (::access(file.constData(), R_OK) != 0) {
        return {FileTrovato::Illeggibile};
    } else if (::access(file.constData(), W_OK) != 0 ||
               ::access(dir.constData(), W_OK | X_OK) != 0) {
        // The journal is written beside the file: both must be writable.
        return {FileTrovato::SolaLettura};
    } else if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) {
        ::chmod(file.constData(), 0600);
    }
    return {FileTrovato::Pronto};
}

bool cartellaScrivibile(const QString &cartella) {
    // Also false when the folder is missing or its filesystem is mounted read-only.
    return ::access(QFile::encodeName(cartella).constData(), W_OK) == 0;
}

qint64 limiteDimensioneFile() {
    rlimit limite{};
    // rlim_cur is the soft limit, the one the kernel enforces. A failed call is answered like no
    // limit.
    if (::getrlimit(RLIMIT_FSIZE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY)
        return -1;
    return static_cast<qint64>(limite.rlim_cur);
}

} // namespace sistema

} // namespace numerillo
