// What a grown-up, or a teacher's script, is told of an export that was not made.
#pragma once

#include "EsportaCsv.h"

#include <QString>

namespace numerillo {

// One line, in Italian; empty for no error.
QString testoPer(const ErroreEsporta &errore);

} // namespace numerillo
