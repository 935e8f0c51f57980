// What the grown-up is told of a change to the children that was not made, or made only
// in part.
#pragma once

#include "GestioneBambini.h"

#include <QString>

namespace numerillo {

QString testoPer(const ErroreBambini &errore);

// The change was made, but the start-up list could not be written; empty when it was.
QString avvisoPer(const EsitoBambini &esito);

// What a window is told when the store was set aside (by a game that found it damaged)
// while it was open: nothing is written into the file set aside.
QString testoArchivioSpostato();
// The change was made, but the start-up list at `elenco` could not be written.
QString testoElencoNonScritto(const QString &elenco);

} // namespace numerillo
