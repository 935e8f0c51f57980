// The outbox's options for the server tests: a server away is tried again within a second,
// so that a test waits for what it checks, not for the sender's back-off.
#pragma once

#include "Invio.h"

namespace numerillo::prova {

inline OpzioniInvio svelte() {
    OpzioniInvio opzioni;
    opzioni.primaAttesa = std::chrono::milliseconds(100);
    opzioni.massimaAttesa = std::chrono::milliseconds(800);
    return opzioni;
}

} // namespace numerillo::prova
