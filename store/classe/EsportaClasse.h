// A class on the school's server as the same CSV files the PC's export writes (gocce.csv,
// one drop a row; tabelle.csv, one finished table a row), with the same columns and
// conventions: UTF-8 with a byte order mark, the separator of the user's spreadsheets,
// formula-looking text made harmless, CRLF, times in the local time of the PC that writes
// them with their offset from UTC beside them.
#pragma once

#include "EsportaCsv.h"

namespace numerillo {

// Reads through the calling thread's server connection `connessione`.
EsitoEsporta esportaClasse(const QString &connessione, const QString &classe,
                           const QString &cartella, const OpzioniEsporta &opzioni = {});

} // namespace numerillo
