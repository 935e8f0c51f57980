// Carrying over what a store set aside as damaged still holds: every row SQLite can read
// in it (children, sessions, drops, finished tables, review boards and their switches,
// the outbox's marks) is copied into the live store under its own id, in one transaction
// that also records the file as carried, so that a kill leaves either nothing of it or all
// of it, and the next game's opening carries what is not yet recorded. What cannot be read
// is skipped page by page, not table by table.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace numerillo {

struct Riporto {
    qint64 gocce = 0; // drops carried over
    qint64 perse = 0; // drops that could not be read (or kept: a child that could not be read)
};

// The stores set aside beside the one at `percorsoArchivio` (their own files, not their
// journals), by name.
QStringList messiDaParteAccanto(const QString &percorsoArchivio);

// Carries over each store set aside beside `percorsoArchivio` that the live store, open as
// `connessione`, has not recorded yet. `bloccoTenuto`: the caller holds the store's lock
// (exclusive, while setting a store aside); otherwise each carrying holds it shared and
// first checks that the connection's file is still at its path, as every write does.
// `interrompi`, asked every few hundred rows: true gives the carrying up, rolled back.
void riportaMessiDaParte(const QString &percorsoArchivio, const QString &connessione,
                         bool bloccoTenuto, const std::function<bool()> &interrompi = {});

// What was carried over from the store set aside at `messo` into the live store open as
// `connessione`; nothing when it was not (yet), or the live store cannot say.
std::optional<Riporto> riportato(const QString &connessione, const QString &messo);

} // namespace numerillo
