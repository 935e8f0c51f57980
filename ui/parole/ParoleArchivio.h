// What a person is told of the local store's state: the one line the grown-ups' view, the
// export and the command line show. The store says what happened (a kind with its
// facts); the words are written here alone.
#pragma once

#include "Archivio.h"

#include <QString>

namespace numerillo {

// One line, in Italian and with the path in the system's own form; empty when the store
// is ready, except after a damaged file was set aside and a new one begun.
QString testoPer(const StatoArchivio &stato);

// Why the grown-up's view shows the store read-only (AperturaVista::perche).
QString testoSolaLettura(const StatoArchivio &perche);

} // namespace numerillo
