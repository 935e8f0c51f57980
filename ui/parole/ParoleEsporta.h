// What a grown-up, or a teacher's script, is told of an export that was not made.
#pragma once

#include "EsportaCsv.h"

#include <QString>

namespace numerillo {

// One line, in Italian; empty for no error.
QString testoPer(const ErroreEsporta &errore);

// What a grown-up is told of an export that went well: where, and how many rows.
QString riassuntoEsporta(const QString &cartella, const EsitoEsporta &esito);

// What a window asks before replacing an earlier export in `cartella`.
QString domandaSostituisci(const QString &cartella);

} // namespace numerillo
