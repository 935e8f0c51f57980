#include "Console.h"

#include <cstdio>

#include <windows.h>

namespace numerillo {

namespace {

bool valido(DWORD quale) {
    const HANDLE h = GetStdHandle(quale);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

} // namespace

void collegaConsole() {
    // Redirected to a file or a pipe (a script, a test): the streams are already there.
    if (valido(STD_OUTPUT_HANDLE) && valido(STD_ERROR_HANDLE))
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!valido(STD_OUTPUT_HANDLE))
        std::freopen("CONOUT$", "w", stdout);
    if (!valido(STD_ERROR_HANDLE))
        std::freopen("CONOUT$", "w", stderr);
}

} // namespace numerillo
