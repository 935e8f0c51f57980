#include "Archivio.h"

#include "ArchivioAperto.h"
#include "Riporto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include "sistema/FilePrivati.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <limits>

// The schema's resource is compiled into this static library, which nothing else refers
// to: it is registered by hand.
static void registraSchema() {
    Q_INIT_RESOURCE(store);
}

namespace numerillo {

namespace {

using Tipo = StatoArchivio::Tipo;

bool daRecuperare(int esteso) {
    return esteso == SQLITE_READONLY_ROLLBACK || esteso == SQLITE_READONLY_RECOVERY;
}

QString leggiScript(const QString &nome) {
    QFile file(QStringLiteral(":/store/") + nome);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

StatoArchivio stato(Tipo tipo, const QString &percorso) {
    StatoArchivio s;
    s.tipo = tipo;
    s.percorso = percorso;
    return s;
}

StatoArchivio stato(Tipo tipo, StatoArchivio::Caso caso, const QString &percorso) {
    StatoArchivio s = stato(tipo, percorso);
    s.caso = caso;
    return s;
}

Tipo tipoDaErrno(int errore) {
    switch (errore) {
    case ENOSPC:
#ifdef EDQUOT // not among the Windows C library's values
    case EDQUOT:
#endif
        return Tipo::DiscoPieno;
    case EACCES:
    case EPERM:
    case EROFS:
        return Tipo::SolaLettura;
    default:
        return Tipo::NonApribile;
    }
}

StatoArchivio statoDaErrno(int errore, const QString &percorso) {
    StatoArchivio s = stato(tipoDaErrno(errore), percorso);
    s.erroreSistema = errore;
    return s;
}

int codice(const QSqlError &e) {
    return e.nativeErrorCode().toInt() & 0xff;
}

int codiceEsteso(const QSqlError &e) {
    return e.nativeErrorCode().toInt();
}

// The folder and those above it that are missing, each readable by the user alone.
int creaCartella(const QString &cartella) {
    return creaCartellaPrivata(cartella);
}

} // namespace

int creaCartellaPrivata(const QString &cartella) {
    const QFileInfo info(cartella);
    if (info.isDir())
        return 0;
    if (info.exists())
        return ENOTDIR;
    const QString sopra = info.absolutePath();
    if (sopra != cartella) {
        if (const int e = creaCartellaPrivata(sopra))
            return e;
    }
    return sistema::creaUnaCartella(cartella);
}

namespace {

// The file, created empty and readable by the user alone when missing (SQLite makes its
// journal files with the same mode); checked for reading and writing when present.
StatoArchivio preparaFile(const QString &percorso) {
    const QString cartella = QFileInfo(percorso).absolutePath();
    if (const int e = creaCartella(cartella))
        return statoDaErrno(e, percorso);
    // Whatever wrote in the folder before the store, or an older version, made it with
    // the user's umask: the children's names and progress are the user's alone.
    rendiPrivata(cartella);
    const sistema::EsitoFile esito = sistema::preparaFilePrivato(percorso);
    switch (esito.trovato) {
    case sistema::FileTrovato::Errore:
        return statoDaErrno(esito.errore, percorso);
    case sistema::FileTrovato::Cartella:
        return stato(Tipo::NonApribile, StatoArchivio::Caso::Cartella, percorso);
    case sistema::FileTrovato::Illeggibile:
        return stato(Tipo::NonApribile, percorso);
    case sistema::FileTrovato::SolaLettura:
        return stato(Tipo::SolaLettura, percorso);
    case sistema::FileTrovato::Pronto:
        break;
    }
    StatoArchivio s;
    s.tipo = Tipo::Pronto;
    s.percorso = percorso;
    return s;
}

// Runs a script statement by statement. A statement ends where SQLite's own parser says
// it does (sqlite3_complete): a trigger may span lines, and a semicolon in a string or a
// comment ends nothing.
bool esegui(QSqlQuery &q, const QString &script) {
    const QByteArray testo = script.toUtf8();
    qsizetype inizio = 0;
    for (qsizetype fine = testo.indexOf(';'); fine >= 0; fine = testo.indexOf(';', fine + 1)) {
        const QByteArray istruzione = testo.mid(inizio, fine + 1 - inizio);
        if (!sqlite3_complete(istruzione.constData()))
            continue;
        if (!q.exec(QString::fromUtf8(istruzione)))
            return false;
        inizio = fine + 1;
    }
    // What follows the last semicolon: comments alone are no statement, and anything
    // else is one, run as SQLite runs a script's last statement (or refused, unfinished).
    const QByteArray resto = testo.mid(inizio);
    const QVariant maniglia = q.driver() ? q.driver()->handle() : QVariant();
    if (maniglia.isValid() && qstrcmp(maniglia.typeName(), "sqlite3*") == 0) {
        sqlite3_stmt *stmt = nullptr;
        const int rc = sqlite3_prepare_v2(*static_cast<sqlite3 *const *>(maniglia.constData()),
                                          resto.constData(), int(resto.size()), &stmt, nullptr);
        const bool nessuna = rc == SQLITE_OK && !stmt;
        sqlite3_finalize(stmt);
        if (nessuna)
            return true;
    }
    return resto.trimmed().isEmpty() || q.exec(QString::fromUtf8(resto));
}

// Each missing step in its own transaction, taken with the write lock so that a second
// copy of the game opening at the same moment finds the work done. A file of the current
// version is only read.
StatoArchivio migra(QSqlDatabase &db, const QString &percorso, const OpzioniArchivio &opzioni) {
    int versione = 0;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return statoDaErrore(percorso, codice(q.lastError()));
        versione = q.value(0).toInt();
    }
    for (const PassoArchivio &passo : opzioni.passi) {
        if (passo.versione <= versione)
            continue;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return statoDaErrore(percorso, codice(q.lastError()));
        const bool fatto = q.exec(QStringLiteral("PRAGMA user_version")) && q.next() &&
                           q.value(0).toInt() >= passo.versione;
        q.finish();
        const bool ok =
            fatto || (esegui(q, passo.script) &&
                      q.exec(QStringLiteral("PRAGMA user_version = %1").arg(passo.versione)));
        const int errore = ok ? 0 : codice(q.lastError());
        q.finish();
        if (ok && q.exec(QStringLiteral("COMMIT")))
            continue;
        const int erroreCommit = ok ? codice(q.lastError()) : errore;
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        StatoArchivio s = statoDaErrore(percorso, erroreCommit);
        if (s.tipo == Tipo::NonApribile) {
            s.caso = StatoArchivio::Caso::Aggiornamento;
            s.versione = passo.versione;
        }
        return s;
    }
    return stato(Tipo::Pronto, percorso);
}

StatoArchivio nessunArchivio(const QString &percorso) {
    return stato(Tipo::NonApribile, StatoArchivio::Caso::Mancante, percorso);
}

// The file as it is, for a reader that creates nothing: there, and not a folder.
StatoArchivio trovaFile(const QString &percorso) {
    const QFileInfo info(percorso);
    if (!info.exists())
        return nessunArchivio(percorso);
    if (info.isDir())
        return stato(Tipo::NonApribile, StatoArchivio::Caso::Cartella, percorso);
    return stato(Tipo::Pronto, percorso);
}

// A file no one may write beside: no game can be writing it, for a game needs its journal
// or WAL there. It may then be read as it is, without SQLite's shared index, which
// cannot be made in such a folder.
bool copiaFerma(const QString &percorso) {
    return !sistema::cartellaScrivibile(QFileInfo(percorso).absolutePath()) &&
           !QFileInfo::exists(percorso + QStringLiteral("-wal")) &&
           !QFileInfo::exists(percorso + QStringLiteral("-journal"));
}

void apriInLettura(QSqlDatabase &db, const QString &percorso, const OpzioniArchivio &opzioni,
                   bool immutabile) {
    const QString attesa = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(opzioni.attesaMs);
    if (immutabile) {
        db.setDatabaseName(QUrl::fromLocalFile(percorso).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
        db.setConnectOptions(attesa + QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
        db.setDatabaseName(percorso);
        db.setConnectOptions(attesa + QStringLiteral(";QSQLITE_OPEN_READONLY"));
    }
}

struct Esame {
    StatoArchivio stato;
    int errore = 0;  // SQLite's extended code, when a read failed
    int oggetti = 0; // the schema's objects: none in a file not made yet
};

// What the file holds, read by a read-only connection: closing it never checkpoints a
// journal into a file that may be damaged, nor removes that journal. Id, version and
// schema are read in one read transaction: a copy of the game creating the file at this
// moment commits all three together, and is seen either before or after.
Esame esamina(QSqlDatabase &db, const QString &percorso, const OpzioniArchivio &opzioni) {
    Esame e;
    QSqlQuery q(db);
    const auto errore = [&] {
        e.errore = codiceEsteso(q.lastError());
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        e.stato = statoDaErrore(percorso, e.errore);
        return e;
    };
    const auto fine = [&](Tipo tipo) {
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        e.stato = stato(tipo, percorso);
        return e;
    };
    if (!q.exec(QStringLiteral("BEGIN")))
        return errore();
    // The first read of the header: garbled bytes or a lock held too long show here.
    if (!q.exec(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), "
                               "(SELECT user_version FROM pragma_user_version), "
                               "(SELECT count(*) FROM sqlite_master)")) ||
        !q.next())
        return errore();
    const int id = q.value(0).toInt();
    const int versione = q.value(1).toInt();
    e.oggetti = q.value(2).toInt();
    q.finish();
    // Another program's file, with its id or without one, is never touched.
    if ((id != 0 && id != IdApplicazioneArchivio) || (id == 0 && (versione != 0 || e.oggetti > 0)))
        return fine(Tipo::Estraneo);
    if (versione > static_cast<int>(opzioni.passi.size()))
        return fine(Tipo::VersioneNuova);
    if (e.oggetti > 0 && QFileInfo(percorso).size() <= opzioni.verificaFinoA) {
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
            return errore();
        if (q.value(0).toString() != QLatin1String("ok"))
            return fine(Tipo::Danneggiato);
    }
    return fine(Tipo::Pronto);
}

// Examines the file on a connection opened read-only, then closed. `immutabile`: a file
// in a folder no one may write, read without SQLite's shared index.
Esame esaminaFile(const QString &percorso, const QString &connessione,
                  const OpzioniArchivio &opzioni, bool immutabile) {
    Esame e;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        apriInLettura(db, percorso, opzioni, immutabile);
        if (db.open()) {
            e = esamina(db, percorso, opzioni);
        } else {
            e.errore = codiceEsteso(db.lastError());
            e.stato = statoDaErrore(percorso, e.errore);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione);
    return e;
}

// A read-write connection's first read rolls back the journal a killed game left, or
// rebuilds the WAL index, under SQLite's own exclusive lock: what SQLite recovers is
// recovered, once, by whoever opens the file for writing first.
void recupera(const QString &percorso, const QString &connessione, const OpzioniArchivio &opzioni) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        db.setDatabaseName(percorso);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(opzioni.attesaMs));
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione);
}

// The file made ready to write: its journal, durable commits, the schema's missing steps.
StatoArchivio rendiPronto(QSqlDatabase &db, const QString &percorso,
                          const OpzioniArchivio &opzioni) {
    QSqlQuery q(db);
    const auto errore = [&] {
        return statoDaErrore(percorso, codice(q.lastError()));
    };
    const QString voluto = opzioni.giornale.isEmpty()
                               ? giornalePerCartella(QFileInfo(percorso).absolutePath())
                               : opzioni.giornale;
    QString giornale;
    if (voluto == QLatin1String("wal")) {
        if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.next())
            return errore();
        giornale = q.value(0).toString().toLower();
        q.finish();
    }
    if (giornale != QLatin1String("wal")) {
        if (!q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) || !q.next())
            return errore();
        giornale = q.value(0).toString().toLower();
        q.finish();
    }
    // Every commit reaches the disk before it is acknowledged.
    if (!q.exec(QStringLiteral("PRAGMA synchronous = FULL")) ||
        !q.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        return errore();
    q.finish();

    StatoArchivio s = migra(db, percorso, opzioni);
    s.giornale = giornale;
    return s;
}

// The grown-ups' view on a file that exists: its connection set as the writer's, the
// journal left as it is, the schema's missing steps taken as a game takes them (each under
// the write lock, so a game writing meanwhile waits a moment and finds the work done).
StatoArchivio preparaGestione(QSqlDatabase &db, const QString &percorso,
                              const OpzioniArchivio &opzioni) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA synchronous = FULL")) ||
        !q.exec(QStringLiteral("PRAGMA foreign_keys = ON")) ||
        !q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next())
        return statoDaErrore(percorso, codice(q.lastError()));
    const QString giornale = q.value(0).toString().toLower();
    q.finish();
    StatoArchivio s = migra(db, percorso, opzioni);
    s.giornale = giornale;
    return s;
}

// `bloccoTenuto`: the caller holds the store's lock exclusive (it has just set a store
// aside), and the opening takes it no more.
StatoArchivio apriUnaVolta(const QString &percorso, const QString &connessione,
                           const OpzioniArchivio &opzioni, bool bloccoTenuto = false) {
    const bool lettura = opzioni.accesso == AccessoArchivio::Lettura;
    StatoArchivio s = lettura ? trovaFile(percorso) : preparaFile(percorso);
    if (!s.pronto())
        return s;
    bool immutabile = false;
    Esame e = esaminaFile(percorso, connessione, opzioni, immutabile);
    const int primario = e.errore & 0xff;
    if (lettura && (e.errore == SQLITE_READONLY_DIRECTORY || primario == SQLITE_CANTOPEN) &&
        copiaFerma(percorso)) {
        immutabile = true;
        e = esaminaFile(percorso, connessione, opzioni, immutabile);
    }
    if (!lettura && daRecuperare(e.errore)) {
        recupera(percorso, connessione, opzioni);
        e = esaminaFile(percorso, connessione, opzioni, immutabile);
    }
    if (!e.stato.pronto()) {
        // A reader cannot set a damaged file aside: it is told only that it is damaged.
        if (opzioni.accesso != AccessoArchivio::Scrittore && e.stato.tipo == Tipo::Danneggiato)
            e.stato.caso = StatoArchivio::Caso::Illeggibile;
        if (lettura && daRecuperare(e.errore))
            e.stato.caso = StatoArchivio::Caso::ScritturaInterrotta;
        return e.stato;
    }
    if (lettura && e.oggetti == 0)
        return nessunArchivio(percorso); // an empty file: no store made in it yet
    {
        // The file is not set aside while it is opened: the one at the path now is the one
        // SQLite opens, and every later write checks that it is still there.
        std::optional<BloccoFile> blocco;
        if (!bloccoTenuto)
            blocco.emplace(percorsoBlocco(percorso));
        if (!lettura && blocco && blocco->aperto() && !blocco->condiviso(opzioni.attesaMs))
            return stato(Tipo::Occupato, percorso);
        const std::optional<IdentitaFile> identita = identitaFile(percorso);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        if (lettura) {
            apriInLettura(db, percorso, opzioni, immutabile);
        } else {
            db.setDatabaseName(percorso);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(opzioni.attesaMs));
        }
        if (!db.open())
            s = statoDaErrore(percorso, codice(db.lastError()));
        else if (lettura)
            s = stato(Tipo::Pronto, percorso);
        else if (opzioni.accesso == AccessoArchivio::Gestione && e.oggetti > 0)
            s = preparaGestione(db, percorso, opzioni);
        else
            s = rendiPronto(db, percorso, opzioni);
        if (s.pronto())
            ricordaFileAperto(connessione, percorso, identita);
        else
            db.close();
    }
    if (!s.pronto())
        QSqlDatabase::removeDatabase(connessione);
    return s;
}

const QStringList &giornali() {
    static const QStringList g{QStringLiteral("-wal"), QStringLiteral("-shm"),
                               QStringLiteral("-journal")};
    return g;
}

// The damaged file and its journals, renamed under a dated name that is new, the journals
// first: a game killed between the renamings leaves the file at its path with its journals
// already beside the new name, and the next opening completes the move
// (completaMessaDaParte). The other way round, a new store begun at the path would take
// the old WAL for its own. Names taken are never replaced. A renaming refused (on Windows,
// a file another game holds open) puts back those already made, and `errore` says why.
// Called with the store's lock held exclusive.
QString mettiDaParte(const QString &percorso, int &errore) {
    const QString base = percorso + QStringLiteral(".danneggiato-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nome = base;
    const auto occupato = [](const QString &n) {
        if (QFileInfo::exists(n))
            return true;
        for (const QString &g : giornali())
            if (QFileInfo::exists(n + g))
                return true;
        return false;
    };
    for (int n = 2; occupato(nome); ++n)
        nome = base + QStringLiteral("-%1").arg(n);
    QStringList spostati;
    const auto rinuncia = [&](int e) {
        errore = e;
        for (const QString &g : spostati)
            spostaSenzaSostituire(nome + g, percorso + g);
        return QString();
    };
    for (const QString &g : giornali()) {
        if (!QFileInfo::exists(percorso + g))
            continue;
        if (const int e = spostaSenzaSostituire(percorso + g, nome + g))
            return rinuncia(e);
        spostati << g;
    }
    if (const int e = spostaSenzaSostituire(percorso, nome))
        return rinuncia(e);
    errore = 0;
    return nome;
}

// A setting aside a kill cut short: journals beside a set-aside name that has no file.
// The file at the path is then theirs if it is damaged (a file that reads well is a store
// begun since, and the journals are left where they are).
std::optional<QString> messaDaParteInterrotta(const QString &percorso) {
    const QFileInfo info(percorso);
    if (!info.exists())
        return std::nullopt;
    const QDir dir = info.absoluteDir();
    const QString radice = info.fileName() + QStringLiteral(".danneggiato-");
    for (const QString &g : giornali())
        for (const QString &nome : dir.entryList({radice + QLatin1Char('*') + g}, QDir::Files)) {
            const QString messo = dir.filePath(nome.chopped(g.size()));
            if (!QFileInfo::exists(messo))
                return messo;
        }
    return std::nullopt;
}

// A failed write is a full disk when the filesystem has next to no room left, or when the
// file has reached the size the process may write (RLIMIT_FSIZE): SQLite then reports an
// I/O error rather than SQLITE_FULL, as the system says EFBIG rather than ENOSPC.
bool spazioEsaurito(const QString &percorso) {
    constexpr qint64 Margine = 1 << 20;
    const QFileInfo info(percorso);
    const QStorageInfo disco(info.absolutePath());
    if (disco.isValid() && disco.bytesAvailable() < Margine)
        return true;
    const qint64 limite = sistema::limiteDimensioneFile();
    if (limite < 0)
        return false;
    qint64 piuGrande = info.size();
    for (const char *giornale : {"-wal", "-journal"})
        piuGrande = std::max(piuGrande, QFileInfo(percorso + QLatin1String(giornale)).size());
    return piuGrande + Margine > limite;
}

StatoArchivio statoDaCodice(const QString &percorso, int codiceSqlite) {
    switch (codiceSqlite & 0xff) {
    case SQLITE_FULL:
        return stato(Tipo::DiscoPieno, percorso);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return stato(Tipo::SolaLettura, percorso);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return stato(Tipo::Occupato, percorso);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return stato(Tipo::Danneggiato, percorso);
    case SQLITE_IOERR:
        return stato(spazioEsaurito(percorso) ? Tipo::DiscoPieno : Tipo::NonApribile, percorso);
    default:
        return stato(Tipo::NonApribile, percorso);
    }
}

} // namespace

std::vector<PassoArchivio> passiArchivio() {
    static const bool registrato = (registraSchema(), true);
    Q_UNUSED(registrato);
    // Version 1 is the whole first schema; each later one a migration from the one before.
    return {{1, leggiScript(QStringLiteral("schema-1.sql"))},
            {2, leggiScript(QStringLiteral("migrazione-2.sql"))},
            {3, leggiScript(QStringLiteral("migrazione-3.sql"))},
            {4, leggiScript(QStringLiteral("migrazione-4.sql"))},
            {5, leggiScript(QStringLiteral("migrazione-5.sql"))},
            {6, leggiScript(QStringLiteral("migrazione-6.sql"))}};
}

QString percorsoArchivio() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/progressi.sqlite");
}

bool conTabella(const QString &connessione, const QString &tabella) {
    QSqlQuery q(QSqlDatabase::database(connessione, false));
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(tabella);
    return q.exec() && q.next();
}

StatoArchivio statoDaErrore(const QString &percorso, int codiceSqlite) {
    StatoArchivio s = statoDaCodice(percorso, codiceSqlite);
    s.codiceSqlite = codiceSqlite;
    return s;
}

StatoArchivio erroreLettura(const QString &percorso, int codiceSqlite) {
    StatoArchivio s = statoDaErrore(percorso, codiceSqlite);
    s.caso = StatoArchivio::Caso::Lettura;
    return s;
}

QString giornalePerFilesystem(unsigned long tipoStatfs) {
    // WAL keeps its index in shared memory, which network filesystems do not share
    // between machines.
    constexpr unsigned long Nfs = 0x6969;
    constexpr unsigned long Smb = 0x517B;
    constexpr unsigned long Cifs = 0xFF534D42;
    constexpr unsigned long Smb2 = 0xFE534D42;
    const bool rete =
        tipoStatfs == Nfs || tipoStatfs == Smb || tipoStatfs == Cifs || tipoStatfs == Smb2;
    return rete ? QStringLiteral("delete") : QStringLiteral("wal");
}

namespace {

void completaMessaDaParte(const QString &percorso, const QString &connessione,
                          const OpzioniArchivio &opzioni) {
    const std::optional<QString> messo = messaDaParteInterrotta(percorso);
    if (!messo)
        return;
    OpzioniArchivio tutto = opzioni;
    tutto.verificaFinoA = std::numeric_limits<qint64>::max();
    const std::optional<IdentitaFile> esaminato = identitaFile(percorso);
    if (esaminaFile(percorso, connessione, tutto, false).stato.tipo != Tipo::Danneggiato)
        return;
    BloccoFile blocco(percorsoBlocco(percorso));
    if (blocco.aperto() && !blocco.esclusivo(opzioni.attesaMs))
        return;
    if (identitaFile(percorso) == esaminato && messaDaParteInterrotta(percorso) == messo)
        spostaSenzaSostituire(percorso, *messo);
}

} // namespace

StatoArchivio apriArchivio(const QString &percorso, const QString &connessione) {
    return apriArchivio(percorso, connessione, OpzioniArchivio{});
}

namespace {

StatoArchivio apriSecondo(const QString &percorso, const QString &connessione,
                          const OpzioniArchivio &opzioni) {
    const bool scrittore = opzioni.accesso == AccessoArchivio::Scrittore;
    if (scrittore)
        completaMessaDaParte(percorso, connessione, opzioni);
    StatoArchivio s = apriUnaVolta(percorso, connessione, opzioni);
    // What a store set aside before still holds, carried over if it was not yet (a game
    // killed while carrying it, or a store set aside by an older version).
    if (scrittore && s.pronto())
        riportaMessiDaParte(percorso, connessione, false, opzioni.interrompi);
    // Only the writer sets a file aside: a reader's renaming would leave a game that is
    // writing it recording into the file set aside.
    if (s.tipo != Tipo::Danneggiato || !scrittore)
        return s;
    // The damage confirmed by a check of the whole file on a fresh connection: an error
    // met once (a file replaced while read, a passing fault) is not enough.
    OpzioniArchivio tutto = opzioni;
    tutto.verificaFinoA = std::numeric_limits<qint64>::max();
    const std::optional<IdentitaFile> esaminato = identitaFile(percorso);
    const Esame conferma = esaminaFile(percorso, connessione, tutto, false);
    if (conferma.stato.tipo != Tipo::Danneggiato)
        return conferma.stato.pronto() ? stato(Tipo::NonApribile, percorso) : conferma.stato;
    // One copy of the game sets the file aside, while no write is under way in it (each
    // holds the lock shared), and only the file it found damaged: when another copy was
    // first, the path names the new store, which is opened.
    QString dove;
    int errore = 0;
    bool giaMesso = false;
    {
        BloccoFile blocco(percorsoBlocco(percorso));
        if (blocco.aperto() && !blocco.esclusivo(opzioni.attesaMs))
            return stato(Tipo::Occupato, percorso);
        giaMesso = identitaFile(percorso) != esaminato;
        if (!giaMesso)
            dove = mettiDaParte(percorso, errore);
        // The new store begun and what the file set aside still holds carried into it
        // before the lock is let go: no other write comes first.
        if (!dove.isEmpty()) {
            s = apriUnaVolta(percorso, connessione, opzioni, true);
            if (s.pronto())
                riportaMessiDaParte(percorso, connessione, true, opzioni.interrompi);
        }
    }
    // Opened once the lock is let go: the opening takes it shared.
    if (giaMesso) {
        s = apriUnaVolta(percorso, connessione, opzioni);
        if (s.pronto())
            riportaMessiDaParte(percorso, connessione, false, opzioni.interrompi);
        return s;
    }
    if (dove.isEmpty() && errore == EBUSY) {
        // Windows renames no file another game (or the grown-up's view) holds open: set
        // aside once it has let it go. Meanwhile this game's rows wait, as for a store
        // locked.
        s = stato(Tipo::Occupato, StatoArchivio::Caso::DanneggiatoInUso, percorso);
        s.erroreSistema = errore;
        return s;
    }
    if (dove.isEmpty())
        return s;
    s.messoDaParte = dove;
    return s;
}

} // namespace

StatoArchivio apriArchivio(const QString &percorso, const QString &connessione,
                           const OpzioniArchivio &opzioni) {
    StatoArchivio s = apriSecondo(percorso, connessione, opzioni);
    s.accesso = opzioni.accesso;
    return s;
}

} // namespace numerillo
