#include "ProcessoProva.h"

#include <windows.h>
// after windows.h, whose types it uses
#include <tlhelp32.h>

namespace numerillo::test {

bool comeAmministratore() {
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
    filo.dwSize = sizeof filo;
    const DWORD questo = GetCurrentProcessId();
    for (BOOL c = Thread32First(istantanea, &filo); c; c = Thread32Next(istantanea, &filo)) {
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
