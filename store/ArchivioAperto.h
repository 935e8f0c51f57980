// Which file each connection to a store opened, so that what writes never writes into a
// file set aside (or replaced) under it.
//
// A damaged store is set aside by renaming it, and a game, the grown-up's view or the
// outbox may have it open at that moment: SQLite keeps writing into the renamed file, and
// on closing would remove the WAL of the new store by its name. So every write runs as a
// TransazioneArchivio: it holds the store's lock file shared, and checks that the path
// still names the file its connection opened; the setting aside holds the same lock
// exclusive while it renames. A write therefore lands wholly before the renaming, in the
// file then set aside, or finds the file gone and is made again in the live store.
#pragma once

#include "SistemaFile.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace numerillo {

// The lock file beside the store at `percorsoArchivio`; never removed, so that every copy
// of the program always locks the same one.
QString percorsoBlocco(const QString &percorsoArchivio);

// What a write returns when the file its connection opened is no longer at its path.
inline constexpr int ArchivioSpostato = 0x10000;

// Remembers the file at `percorso` as the one the connection `connessione` opened: called
// right after opening, while the lock is held shared (see apriArchivio).
void ricordaFileAperto(const QString &connessione, const QString &percorso,
                       const std::optional<IdentitaFile> &identita);
// Whether the path still names the file the connection opened; true for a connection
// never remembered.
bool fileAlSuoPosto(const QString &connessione);

// The lock held shared for as long as it lives, and whether the connection's file is still
// at its path meanwhile: what a reader holds around its reads, for with a rollback journal
// a connection to a file set aside would take the live store's journal for its own.
class GuardiaArchivio {
public:
    explicit GuardiaArchivio(const QString &connessione, int attesaMs = 3000);
    // False when the lock could not be had in time (the file is being set aside).
    bool bloccato() const { return bloccato_; }
    bool alSuoPosto() const { return alSuoPosto_; }

private:
    std::unique_ptr<BloccoFile> blocco_;
    bool bloccato_ = true;
    bool alSuoPosto_ = true;
};

// One write transaction: the lock shared, the file checked, then BEGIN IMMEDIATE (SQLite's
// write lock, which a second copy of the game waits for). Rolled back unless committed.
class TransazioneArchivio {
public:
    explicit TransazioneArchivio(const QSqlDatabase &db, int attesaMs = 3000);
    ~TransazioneArchivio();
    TransazioneArchivio(const TransazioneArchivio &) = delete;
    TransazioneArchivio &operator=(const TransazioneArchivio &) = delete;

    // 0 when begun; ArchivioSpostato; or SQLite's result code (SQLITE_BUSY for a lock
    // not had in time).
    int errore() const { return errore_; }
    bool iniziata() const { return errore_ == 0; }
    // False with errore() set when the commit failed (the transaction is then rolled back).
    bool conferma();

private:
    QSqlDatabase db_;
    GuardiaArchivio guardia_;
    int errore_ = 0;
    bool aperta_ = false;
};

// Closes the connection and forgets it. When its file was set aside or replaced under it,
// SQLite is first told to keep its journal files: it would otherwise remove the live
// store's, which have the same names.
void chiudiArchivio(const QString &connessione);

} // namespace numerillo
