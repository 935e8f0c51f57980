/*
 * Answers by Win32 calls, or by a constant false where the tests must take another path. privato
 * is the involved part: it makes a reference object beside the one under test, reads both access
 * lists through concessioni and compares them entry by entry. fusoDi hands over to fusoDiRoma for
 * the one zone it accepts.
 */
#include "ProcessoProva.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

#include <windows.h>
// after windows.h, whose types they use
#include <aclapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <optional>
#include <vector>

namespace numerillo::test {

bool comeAmministratore() {
    return false;
}

namespace {

struct Concessione {
    std::vector<BYTE> sid;
    // The rights as a bit mask, one bit for each.
    ACCESS_MASK accesso;
};

// What the object's access list allows, and to whom; nullopt when it cannot be read or
// has no list at all (which lets everyone in).
std::optional<std::vector<Concessione>> concessioni(const QString &percorso) {
    const std::wstring nativo = QDir::toNativeSeparators(percorso).toStdWString();
    PACL lista = nullptr;
    PSECURITY_DESCRIPTOR descrittore = nullptr;
    if (GetNamedSecurityInfoW(nativo.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &lista, nullptr, &descrittore) != ERROR_SUCCESS)
        return std::nullopt;
    // The list points into the descriptor's memory, so this must live until the loop is done.
    const std::unique_ptr<void, decltype(&LocalFree)> libera(descrittore, LocalFree);
    if (!lista)
        return std::nullopt;
    std::vector<Concessione> fatte;
    for (DWORD i = 0; i < lista->AceCount; ++i) {
        void *voce = nullptr;
        if (!GetAce(lista, i, &voce))
            return std::nullopt;
        const auto *intestazione = static_cast<const ACE_HEADER *>(voce);
        // Entries of other types, denials among them, add nothing to the result.
        if (intestazione->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const auto *consenso = static_cast<const ACCESS_ALLOWED_ACE *>(voce);
        // The SID starts in this field and runs on past the end of the struct, so its length has
        // to come from GetLengthSid.
        PSID sid = const_cast<DWORD *>(&consenso->SidStart);
        const auto *byte = static_cast<const BYTE *>(sid);
        fatte.push_back({std::vector<BYTE>(byte, byte + GetLengthSid(sid)), consenso->Mask});
    }
    return fatte;
}

} // namespace

bool privato(const QString &percorso) {
    // What the system gives an object made in the same folder with no access list of its
    // own: on Windows the folder's inherited list, under Wine one drawn from Unix modes.
    const QFileInfo info(percorso);
    const QString riferimento = percorso + QStringLiteral(".riferimento");
    const std::wstring nativo = QDir::toNativeSeparators(riferimento).toStdWString();
    if (info.isDir()) {
        if (!CreateDirectoryW(nativo.c_str(), nullptr))
            return false;
    } else {
        // CREATE_NEW fails if the reference name is already taken, and the answer is then false.
        const HANDLE h = CreateFileW(nativo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        // The file was opened without sharing, so DeleteFileW below needs this handle closed.
        CloseHandle(h);
    }
    const auto proprie = concessioni(percorso);
    const auto comune = concessioni(riferimento);
    // Removed before any of the returns below, so no answer leaves the reference behind.
    info.isDir() ? RemoveDirectoryW(nativo.c_str()) : DeleteFileW(nativo.c_str());
    if (!proprie || !comune)
        return false;
    // Nothing granted beyond what the system gives.
    for (const Concessione &c : *proprie) {
        // An entry is covered when a single reference entry has the same SID and all of its bits.
        // Rights 0x3 against 0x1 leave 0x2, which is not covered.
        bool coperta = false;
        for (const Concessione &d : *comune)
            coperta = coperta || (d.sid == c.sid && (c.accesso & ~d.accesso) == 0);
        if (!coperta)
            return false;
    }
    return true;
}

bool attesaPrimaDellaFine() {
    return false;
}

bool fusoDiRoma() {
    // TZ is cleared in the system's environment and in the C runtime's copy, then _tzset makes the
    // runtime read it again.
    SetEnvironmentVariableW(L"TZ", nullptr);
    _putenv("TZ=");
    _tzset();
    TIME_ZONE_INFORMATION fuso{};
    GetTimeZoneInformation(&fuso);
    // Bias is the minutes to add to local time to get UTC: one hour ahead gives -60. Summer time
    // is kept in a separate field, so the value holds all year.
    return fuso.Bias == -60;
}

bool fusoDi(const char *zona) {
    return std::strcmp(zona, "Europe/Rome") == 0 && fusoDiRoma();
}

void righeSoloAFineRiga() {
    _setmode(_fileno(stdout), _O_BINARY);
}

bool rinominaFileAperti() {
    return false;
}

bool cediA(const QString &, int) {
    return false;
}

bool diventaUtente(int) {
    return false;
}

QSet<QString> filiDelProcesso() {
    QSet<QString> fili;
    const HANDLE istantanea = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (istantanea == INVALID_HANDLE_VALUE)
        return fili;
    THREADENTRY32 filo{};
    // Thread32First fails unless the size is set beforehand.
    filo.dwSize = sizeof filo;
    const DWORD questo = GetCurrentProcessId();
    for (BOOL c = Thread32First(istantanea, &filo); c; c = Thread32Next(istantanea, &filo)) {
        // The snapshot holds the threads of the whole system, so the owner is checked here.
        if (filo.th32OwnerProcessID == questo)
            fili.insert(QString::number(filo.th32ThreadID));
    }
    CloseHandle(istantanea);
    return fili;
}

bool permessiComeModi() {
    return false;
}

bool limiteFileDisponibile() {
    return false; // no per-process limit on a file's size
}

bool limitaFile(qint64) {
    return false;
}

} // namespace numerillo::test
