// The named children in a small JSON file beside the store (bambini.json), so that the
// game knows at start-up, without opening the database, whether to ask who plays. The
// file is derived from the store: the writer writes it again each time it opens the store
// and at each new session, the grown-up's view after each change, so that a crash or a
// failed write between the two is mended at the next start.
#pragma once

#include "DatiProgressi.h"

#include <QList>
#include <QString>
#include <optional>

namespace numerillo {

// bambini.json in the folder of the store at `percorsoArchivio`.
QString percorsoElenco(const QString &percorsoArchivio);

// Writes the named children (the default child is left out) in one step: a reader never
// sees half a file. False when it could not be written.
bool scriviElenco(const QString &percorso, const QList<Bambino> &bambini);

// The named children; empty when the file is missing, empty or unreadable.
QList<Bambino> leggiElenco(const QString &percorso);

// Writes bambini.json at `percorso` from the store open as `connessione` in the calling
// thread: the PC's own named children only (not the default child, not a school class's
// children). False when the store could not be read or the file not written.
bool scriviElencoDaArchivio(const QString &connessione, const QString &percorso);

// Whether the store at `percorsoArchivio` keeps the child `id`, read without writing
// anything; nothing when the store cannot be read (missing, locked, damaged).
std::optional<bool> bambinoNellArchivio(const QString &percorsoArchivio, const QString &id);

} // namespace numerillo
