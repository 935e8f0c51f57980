/*
 * Ends the process without running the libraries' detach code.
 */
#include "FineProcesso.h"

#include <cstdio>

#include <windows.h>

namespace numerillo {

int fineProcesso(int codice) {
    // TerminateProcess drops unflushed output.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(codice));
    return codice; // not reached
}

} // namespace numerillo
