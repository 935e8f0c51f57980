// How the grown-up's view opens what it shows: the live store, for changes when it may be
// written and read-only when not (a folder or file no one may write, a full disk); and the
// stores a game set aside as damaged, each named with when it was set aside and how many
// drops SQLite can still read in it, opened for reading through a copy.
#pragma once

#include "Archivio.h"
#include "Riporto.h"
#include "SistemaFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace numerillo {

struct AperturaVista {
    StatoArchivio stato; // ready when the figures can be read
    bool solaLettura = false;
    StatoArchivio perche; // why it is read-only: the state that kept it from changes
    // A set-aside store's copy, the one the connection reads: removed with the last owner,
    // and held in use meanwhile.
    std::shared_ptr<QTemporaryDir> copia;
    std::shared_ptr<BloccoFile> inUso;
};

// The store at `percorso` as the connection `connessione`: for the view's changes when it
// can be (the schema brought up to date as a game does), otherwise read-only with the
// reason, otherwise not ready with the opening's message.
AperturaVista apriPerVista(const QString &percorso, const QString &connessione);

struct ArchivioMessoDaParte {
    QString percorso;
    QDateTime quando;
    std::optional<qint64> gocce;      // the drops SQLite can read; nothing when none can be read
    bool tutte = true;                // false: the count stopped at a damaged page
    std::optional<Riporto> riportato; // what a game carried from it into the live store
};

// The stores set aside beside the one at `percorsoArchivio`, the newest first; with what
// was carried from each into the live store, when it is open as `connessioneViva`.
QList<ArchivioMessoDaParte> archiviMessiDaParte(const QString &percorsoArchivio,
                                                const QString &connessioneViva = {});

// A set-aside store opened for reading: the file and its journals copied into a private
// folder beside it, and the copy opened, so that the file set aside is never changed (a
// journal left in it is rolled back in the copy).
AperturaVista apriMessoDaParte(const QString &percorso, const QString &connessione);

} // namespace numerillo
