// --esporta's words: the export of the command line, which tells a teacher's script in
// one line what went wrong.
#pragma once

#include "EsportaCsv.h"

class QTextStream;

namespace numerillo {

// For the command line: exports every child from the user's store into `cartella`,
// printing the files written on `out`; an error is one line on `err` and a non-zero result.
// An earlier export there is never replaced: the new files take new names.
int esportaDaRigaDiComando(const QString &cartella, QTextStream &out, QTextStream &err,
                           const OpzioniEsporta &opzioni = {});

} // namespace numerillo
