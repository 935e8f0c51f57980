/*
 * Ties each named connection to the path and identity of the file it opened, and checks that tie
 * around reads, writes and closing. ricordaFileAperto fills a mutex-guarded table; GuardiaArchivio
 * looks the entry up, requests the lock file shared and then compares identities.
 * TransazioneArchivio builds on that guard before BEGIN IMMEDIATE, and chiudiArchivio uses it
 * before closing and dropping the entry. A connection without an entry passes unchecked and
 * without a lock.
 */
#include "ArchivioAperto.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace numerillo {

namespace {

struct FileAperto {
    QString percorso;
    std::optional<IdentitaFile> identita;
};

// Connections are named per thread; the table is shared by the threads of the process.
QMutex mutexAperti;
QHash<QString, FileAperto> &aperti() {
    static QHash<QString, FileAperto> tabella;
    return tabella;
}

// Returns a copy, so callers can go on to the file checks with the mutex already released.
std::optional<FileAperto> fileDi(const QString &connessione) {
    const QMutexLocker blocco(&mutexAperti);
    const auto it = aperti().constFind(connessione);
    if (it == aperti().constEnd())
        return std::nullopt;
    return *it;
}

int codice(const QSqlQuery &q) {
    // The low byte is the primary result code: 2067 (a UNIQUE violation) becomes 19,
    // SQLITE_CONSTRAINT. It also keeps every result below ArchivioSpostato.
    const int c = q.lastError().nativeErrorCode().toInt() & 0xff;
    return c != 0 ? c : 1; // SQLITE_ERROR when the driver gave no code
}

sqlite3 *manigliaSqlite(const QSqlDatabase &db) {
    // The handle is cast only when its type name matches, so another driver yields null.
    const QVariant maniglia = db.driver() ? db.driver()->handle() : QVariant();
    return maniglia.isValid() && qstrcmp(maniglia.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(maniglia.constData())
               : nullptr;
}

} // namespace

QString percorsoBlocco(const QString &percorsoArchivio) {
    return percorsoArchivio + QStringLiteral(".blocco");
}

void ricordaFileAperto(const QString &connessione, const QString &percorso,
                       const std::optional<IdentitaFile> &identita) {
    const QMutexLocker blocco(&mutexAperti);
    aperti().insert(connessione, FileAperto{percorso, identita});
}

bool fileAlSuoPosto(const QString &connessione) {
    const std::optional<FileAperto> f = fileDi(connessione);
    return !f || !f->identita || identitaFile(f->percorso) == f->identita;
}

GuardiaArchivio::GuardiaArchivio(const QString &connessione, int attesaMs) {
    const std::optional<FileAperto> f = fileDi(connessione);
    if (!f)
        return;
    blocco_ = std::make_unique<BloccoFile>(percorsoBlocco(f->percorso));
    // No lock file in a folder no one may write: nothing can be renamed there either.
    if (blocco_->aperto())
        bloccato_ = blocco_->condiviso(attesaMs);
    // Compared after the lock is requested: while it is held, no renaming can slip in behind the
    // answer.
    alSuoPosto_ = !f->identita || identitaFile(f->percorso) == f->identita;
}

TransazioneArchivio::TransazioneArchivio(const QSqlDatabase &db, int attesaMs)
    : db_(db), guardia_(db.connectionName(), attesaMs) {
    if (!guardia_.bloccato()) {
        errore_ = SQLITE_BUSY;
        return;
    }
    if (!guardia_.alSuoPosto()) {
        errore_ = ArchivioSpostato;
        return;
    }
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        errore_ = codice(q);
        return;
    }
    aperta_ = true;
}

TransazioneArchivio::~TransazioneArchivio() {
    // Runs before guardia_ is destroyed, so a lock file held shared stays held until the rollback
    // is over.
    if (aperta_)
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
}

bool TransazioneArchivio::conferma() {
    if (!aperta_)
        return false;
    QSqlQuery q(db_);
    if (q.exec(QStringLiteral("COMMIT"))) {
        aperta_ = false;
        return true;
    }
    // aperta_ stays true, so the destructor rolls back.
    errore_ = codice(q);
    return false;
}

void chiudiArchivio(const QString &connessione) {
    {
        // false keeps Qt from opening a closed connection; the block ends this handle before
        // removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(connessione, false);
        if (db.isOpen()) {
            // Under the lock, so that the file is not set aside between the look and the
            // close.
            const GuardiaArchivio guardia(connessione);
            if (!guardia.alSuoPosto()) {
                if (sqlite3 *conn = manigliaSqlite(db)) {
                    int tieni = 1;
                    sqlite3_file_control(conn, "main", SQLITE_FCNTL_PERSIST_WAL, &tieni);
                }
            }
            db.close();
        }
    }
    {
        const QMutexLocker blocco(&mutexAperti);
        aperti().remove(connessione);
    }
    QSqlDatabase::removeDatabase(connessione);
}

} // namespace numerillo
