// SistemaFile.h on Windows: a file's identity is its volume and file index, a move that
// replaces nothing is MoveFileEx without MOVEFILE_REPLACE_EXISTING, and the lock is a
// byte-range lock (LockFileEx) on the whole lock file, which processes and handles of one
// process honour alike. SQLite opens the store without FILE_SHARE_DELETE: a store that
// another game holds open cannot be renamed (EBUSY), and the setting aside waits until that
// game has let it go.
#include "SistemaFile.h"

#include <QDir>

#include <cerrno>
#include <string>

#include <windows.h>

namespace numerillo {

namespace {

std::wstring nativo(const QString &percorso) {
    return QDir::toNativeSeparators(percorso).toStdWString();
}

int errnoDa(DWORD errore) {
    switch (errore) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    // Open elsewhere without leave to rename it: the store's setting aside waits for it.
    case ERROR_SHARING_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    default:
        return EIO;
    }
}

HANDLE handle(qintptr file) {
    return reinterpret_cast<HANDLE>(file);
}

} // namespace

std::optional<IdentitaFile> identitaFile(const QString &percorso) {
    const HANDLE h = CreateFileW(nativo(percorso).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    return IdentitaFile{info.dwVolumeSerialNumber,
                        (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

int spostaSenzaSostituire(const QString &da, const QString &a) {
    return MoveFileExW(nativo(da).c_str(), nativo(a).c_str(), 0) ? 0 : errnoDa(GetLastError());
}

int spostaSostituendo(const QString &da, const QString &a) {
    return MoveFileExW(nativo(da).c_str(), nativo(a).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : errnoDa(GetLastError());
}

BloccoFile::BloccoFile(const QString &percorso) {
    const std::wstring nome = nativo(percorso);
    constexpr DWORD Condivisione = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(nome.c_str(), GENERIC_READ | GENERIC_WRITE, Condivisione, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        h = CreateFileW(nome.c_str(), GENERIC_READ, Condivisione, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    file_ = h == INVALID_HANDLE_VALUE ? Chiuso : reinterpret_cast<qintptr>(h);
}

BloccoFile::~BloccoFile() {
    if (aperto())
        CloseHandle(handle(file_)); // releases the lock
}

BloccoFile::Tentativo BloccoFile::prova(bool esclusivo) {
    const DWORD modo = LOCKFILE_FAIL_IMMEDIATELY | (esclusivo ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    OVERLAPPED dove{};
    if (LockFileEx(handle(file_), modo, 0, MAXDWORD, MAXDWORD, &dove))
        return Tentativo::Preso;
    return GetLastError() == ERROR_LOCK_VIOLATION ? Tentativo::Occupato : Tentativo::Errore;
}

void BloccoFile::sblocca() {
    if (!aperto())
        return;
    OVERLAPPED dove{};
    UnlockFileEx(handle(file_), 0, MAXDWORD, MAXDWORD, &dove);
}

} // namespace numerillo
