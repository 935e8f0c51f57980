// What a person is told of the local store's state: the one line the grown-ups' view, the
// export and the command line show. The store says what happened (a kind with its
// facts); the words are written here alone.
#pragma once

#include "AperturaVista.h"
#include "Archivio.h"
#include "DatiProgressi.h"

#include <QString>

namespace numerillo {

// One line, in Italian and with the path in the system's own form; empty when the store
// is ready, except after a damaged file was set aside and a new one begun.
QString testoPer(const StatoArchivio &stato);

// A failed read of the figures: the local store's in our words, with the path; the
// server's in the driver's own.
QString testoPer(const ErroreLettura &errore);

// Why the grown-up's view shows the store read-only (AperturaVista::perche).
QString testoSolaLettura(const StatoArchivio &perche);

// "Il 18 dicembre 2026 alle 5:30 un archivio danneggiato è stato messo da parte come PATH:
// contiene ancora 1234 risposte leggibili. 1234 risposte sono state riportate nell'archivio
// in uso; nessuna era illeggibile."
QString testoMessoDaParte(const ArchivioMessoDaParte &m);

} // namespace numerillo
