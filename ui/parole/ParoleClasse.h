// What a teacher is told of a change to the classes that the server did not make.
#pragma once

#include "GestioneClasse.h"

#include <QString>

namespace numerillo {

// One line; empty when the change was made.
QString testoPer(const EsitoClasse &esito);

} // namespace numerillo
