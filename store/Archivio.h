// The local store of kept progress: one SQLite file per user in the user's data folder,
// holding every child's drops, finished tables and sessions.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace numerillo {

inline constexpr int VersioneArchivio = 6;
inline constexpr int IdApplicazioneArchivio = 0x4E554D52; // "NUMR"

// Who opens the store, and so what the opening may do to the file.
enum class AccessoArchivio {
    // The game's recorder, which holds the store for writing: it creates the file, lets
    // SQLite roll back what a killed game left half-written, sets the journal, brings the
    // schema up to date and sets a damaged file aside.
    Scrittore,
    // The grown-ups' view: reads, and names or removes children. It creates a store where
    // there is none, lets SQLite roll back a half-written one and takes the schema's
    // missing steps as the writer does (each under the write lock), but never sets aside
    // or switches the journal of an existing file: a game may be writing it.
    Gestione,
    // The export: a read-only connection. Nothing is created, changed or set aside.
    Lettura,
};

struct StatoArchivio {
    enum class Tipo {
        Pronto,
        NonApribile,
        Danneggiato,
        VersioneNuova,
        SolaLettura,
        DiscoPieno,
        Estraneo,   // a file of another program: never touched
        Occupato,   // locked by another program beyond the wait
        InApertura, // not opened yet
    };
    // What was under way or found, within a kind: it changes what a person is told, not
    // what the program does.
    enum class Caso {
        Apertura,
        Cartella,            // a folder stands at the path
        Mancante,            // a reader found no store there, or an empty file
        Aggiornamento,       // a step of the schema failed (`versione`)
        Scrittura,           // a row could not be written
        Lettura,             // a read failed (`codiceSqlite`)
        Illeggibile,         // damaged, as a reader finds it: no reader sets a file aside
        ScritturaInterrotta, // a reader met a half-written store, for a game to roll back
        DanneggiatoInUso,    // damaged, and held open by another window of the game
        Copia,               // a store set aside could not be copied for reading
        CartellaCopia,       // no folder could be made for that copy (`motivo`)
        MessoDaParte,        // a store a game set aside as damaged, read as it is
    };
    Tipo tipo = Tipo::NonApribile;
    Caso caso = Caso::Apertura;
    AccessoArchivio accesso = AccessoArchivio::Scrittore;
    QString percorso;
    int codiceSqlite = 0;  // SQLite's extended result code, when SQLite said what went wrong
    int erroreSistema = 0; // the system's errno, when the system said
    QString motivo;        // the system's reason as Qt gives it, where there is no errno
    int versione = 0;      // the schema's step that failed
    QString messoDaParte;  // where a damaged file was set aside, if it was
    QString giornale;      // the journal in use when ready: "wal", or "delete" where WAL cannot be
    bool pronto() const { return tipo == Tipo::Pronto; }
};

// One step of the schema: the script that brings a file from the version before to
// `versione`. It runs in one transaction with the new user_version.
struct PassoArchivio {
    int versione = 0;
    QString script;
};

// Every step from an empty file (version 0) to VersioneArchivio, in order.
std::vector<PassoArchivio> passiArchivio();

struct OpzioniArchivio {
    AccessoArchivio accesso = AccessoArchivio::Scrittore;
    int attesaMs = 3000; // how long a lock held by another program is waited for
    // PRAGMA quick_check on opening, for files up to this size: it reads the whole file,
    // seconds for years of play. A larger file is checked in full once SQLite reports
    // damage while reading or writing it.
    qint64 verificaFinoA = qint64(32) << 20;
    QString giornale; // "wal" or "delete"; empty: as the folder's filesystem allows
    std::vector<PassoArchivio> passi = passiArchivio();
    // Asked now and then while a store set aside is carried over (minutes for years of
    // play): true gives it up, rolled back whole, for the next opening to do (a game
    // quitting).
    std::function<bool()> interrompi;
};

// progressi.sqlite in the user's data folder.
QString percorsoArchivio();

// Opens the database at `percorso` as the connection `connessione` of the calling thread
// (Qt SQL connections stay in the thread that opened them), creating or migrating its
// schema as `opzioni.accesso` allows. The connection is left open only when the store is
// ready. A damaged file is set aside by the writer alone, once a full check confirms the
// damage, under a dated name, never overwritten, and a new one begun: under the store's
// lock file held exclusive, so that no write is under way in it (see ArchivioAperto.h).
StatoArchivio apriArchivio(const QString &percorso, const QString &connessione);
StatoArchivio apriArchivio(const QString &percorso, const QString &connessione,
                           const OpzioniArchivio &opzioni);

// The state for an SQLite result code met while writing (SQLITE_FULL, SQLITE_BUSY...).
StatoArchivio statoDaErrore(const QString &percorso, int codiceSqlite);

// Whether the store open as `connessione` has the table `tabella`. Readers meet stores as
// they find them, and one that no game has opened since an update is older.
bool conTabella(const QString &connessione, const QString &tabella);

// What went wrong reading a store already open (the grown-ups' view, its print, the
// export): the kind of caso Lettura, with SQLite's code.
StatoArchivio erroreLettura(const QString &percorso, int codiceSqlite);

// The user's data folder kept to the user alone, whatever made its parts first (an older
// version, a file written before the store opened): the folder and each file directly in
// it lose every permission for group and others. Only what the user owns is changed, and
// nothing is ever given: a folder or file made read-only stays read-only.
void rendiPrivata(const QString &cartella);

// The folder and those above it that are missing, each made for the user alone; 0 or the
// errno that stopped it.
int creaCartellaPrivata(const QString &cartella);

// The journal a folder allows: "delete" on network filesystems (NFS, SMB/CIFS), where
// WAL's shared memory does not work, "wal" elsewhere.
QString giornalePerCartella(const QString &cartella);
QString giornalePerFilesystem(unsigned long tipoStatfs);

} // namespace numerillo
