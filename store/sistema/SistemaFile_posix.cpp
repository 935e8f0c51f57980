// SistemaFile.h on Linux and other POSIX systems.
#include "SistemaFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numerillo {

std::optional<IdentitaFile> identitaFile(const QString &percorso) {
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0)
        return std::nullopt;
    return IdentitaFile{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

int spostaSenzaSostituire(const QString &da, const QString &a) {
    const QByteArray sorgente = QFile::encodeName(da);
    const QByteArray bersaglio = QFile::encodeName(a);
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, sorgente.constData(), AT_FDCWD, bersaglio.constData(),
                    RENAME_NOREPLACE) == 0)
        return 0;
    // Filesystems that do not know the flag (NFS, some FUSE) say so; any other error is
    // the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
#endif
    // A hard link is made only where the name is free; then the old name goes.
    if (::link(sorgente.constData(), bersaglio.constData()) == 0)
        return ::unlink(sorgente.constData()) == 0 ? 0 : errno;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // No hard links (FAT, exFAT): the name is claimed by creating it exclusively, then the
    // file is moved over the empty placeholder that is ours.
    const int fd = ::open(bersaglio.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    if (std::rename(sorgente.constData(), bersaglio.constData()) != 0) {
        const int errore = errno;
        ::unlink(bersaglio.constData());
        return errore;
    }
    return 0;
}

int spostaSostituendo(const QString &da, const QString &a) {
    return std::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0
               ? 0
               : errno;
}

BloccoFile::BloccoFile(const QString &percorso) {
    const QByteArray nome = QFile::encodeName(percorso);
    int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    file_ = fd < 0 ? Chiuso : fd;
}

BloccoFile::~BloccoFile() {
    if (aperto())
        ::close(static_cast<int>(file_)); // releases the lock
}

BloccoFile::Tentativo BloccoFile::prova(bool esclusivo) {
    // flock's locks belong to the open file, so two connections of one process exclude
    // each other as two processes do (fcntl's would not).
    if (::flock(static_cast<int>(file_), (esclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
        return Tentativo::Preso;
    return errno == EWOULDBLOCK || errno == EINTR ? Tentativo::Occupato : Tentativo::Errore;
}

void BloccoFile::sblocca() {
    if (aperto())
        ::flock(static_cast<int>(file_), LOCK_UN);
}

} // namespace numerillo
