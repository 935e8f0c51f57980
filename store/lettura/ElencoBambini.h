// The named children in a small JSON file beside the store (bambini.json), so that the
// game knows at start-up, without opening the database, whether to ask who plays.
#pragma once

#include "LetturaProgressi.h"

#include <QList>
#include <QString>

namespace numerillo {

// bambini.json in the folder of the store at `percorsoArchivio`.
QString percorsoElenco(const QString &percorsoArchivio);

// Writes the named children (the default child is left out) in one step: a reader never
// sees half a file. False when it could not be written.
bool scriviElenco(const QString &percorso, const QList<Bambino> &bambini);

// The named children; empty when the file is missing, empty or unreadable.
QList<Bambino> leggiElenco(const QString &percorso);

} // namespace numerillo
