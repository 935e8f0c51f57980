// The store's folder and file on Windows. The folder lies in the user's own %APPDATA%,
// whose access list the profile gives to the user alone (and to the system and its
// administrators): what is made in it inherits that list, and nothing here ever changes
// it. A folder on a network drive or a UNC path takes the rollback journal.
#include "Archivio.h"
#include "sistema/FilePrivati.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <windows.h>

namespace numerillo {

namespace {

std::wstring nativo(const QString &percorso) {
    return QDir::toNativeSeparators(QDir::cleanPath(percorso)).toStdWString();
}

int errnoDa(DWORD errore) {
    switch (errore) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EIO;
    }
}

// Opens the file with the access asked, shared with everyone (SQLite has it open too).
DWORD prova(const std::wstring &file, DWORD accesso) {
    const HANDLE h =
        CreateFileW(file.c_str(), accesso, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(h);
    return ERROR_SUCCESS;
}

} // namespace

void rendiPrivata(const QString &) {
    // The profile's access list already keeps %APPDATA% to the user; a list is never
    // loosened, and a file made read-only stays read-only.
}

QString giornalePerCartella(const QString &cartella) {
    const QString nativa = QDir::toNativeSeparators(QFileInfo(cartella).absoluteFilePath());
    if (nativa.startsWith(QStringLiteral("\\\\")))
        return QStringLiteral("delete");
    const std::wstring radice = nativa.left(3).toStdWString(); // "C:\"
    return GetDriveTypeW(radice.c_str()) == DRIVE_REMOTE ? QStringLiteral("delete")
                                                         : QStringLiteral("wal");
}

namespace sistema {

int creaUnaCartella(const QString &cartella) {
    // No security attributes: the folder inherits its parent's access list.
    if (!CreateDirectoryW(nativo(cartella).c_str(), nullptr)) {
        const DWORD e = GetLastError();
        if (e != ERROR_ALREADY_EXISTS)
            return errnoDa(e);
    }
    return 0;
}

EsitoFile preparaFilePrivato(const QString &percorso) {
    const std::wstring file = nativo(percorso);
    const DWORD attributi = GetFileAttributesW(file.c_str());
    if (attributi == INVALID_FILE_ATTRIBUTES) {
        const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD e = GetLastError();
            if (e != ERROR_FILE_EXISTS)
                return {FileTrovato::Errore, errnoDa(e)};
        } else {
            CloseHandle(h);
        }
        return {FileTrovato::Pronto};
    }
    if (attributi & FILE_ATTRIBUTE_DIRECTORY)
        return {FileTrovato::Cartella};
    if (prova(file, GENERIC_READ) != ERROR_SUCCESS)
        return {FileTrovato::Illeggibile};
    if ((attributi & FILE_ATTRIBUTE_READONLY) ||
        prova(file, GENERIC_READ | GENERIC_WRITE) != ERROR_SUCCESS)
        return {FileTrovato::SolaLettura};
    return {FileTrovato::Pronto};
}

bool cartellaScrivibile(const QString &cartella) {
    // A folder's read-only flag means nothing to Windows: only making a file tells.
    wchar_t nome[MAX_PATH];
    if (!GetTempFileNameW(nativo(cartella).c_str(), L"nmr", 0, nome))
        return false;
    DeleteFileW(nome);
    return true;
}

qint64 limiteDimensioneFile() {
    return -1; // Windows sets no per-process limit on a file's size
}

} // namespace sistema

} // namespace numerillo
