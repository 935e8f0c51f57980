// A worker thread let go on purpose (a server that stopped answering holds it) ends with
// the process. Under the leak checker of the sanitizer builds, what it holds is marked as
// kept on purpose, so that the checker still reports every leak nobody meant.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace numerillo {

inline void lasciatoAndare(const void *oggetto) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(oggetto);
#else
    (void)oggetto;
#endif
}

} // namespace numerillo
