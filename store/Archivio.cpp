#include "Archivio.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <sys/vfs.h>
#endif

// The schema's resource is compiled into this static library, which nothing else refers
// to: it is registered by hand.
static void registraSchema() {
    Q_INIT_RESOURCE(store);
}

namespace numerillo {

namespace {

using Tipo = StatoArchivio::Tipo;

// SQLite's primary result codes met here.
enum : int {
    SqlitePerm = 3,
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteReadonly = 8,
    SqliteIoerr = 10,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteAuth = 23,
    SqliteNotadb = 26,
};

QString leggiScript(const QString &nome) {
    QFile file(QStringLiteral(":/store/") + nome);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString messaggioPer(Tipo tipo, const QString &percorso) {
    switch (tipo) {
    case Tipo::Pronto:
    case Tipo::InApertura:
        return {};
    case Tipo::NonApribile:
        return QStringLiteral("Non riesco ad aprire l'archivio dei progressi %1: i progressi non "
                              "vengono registrati.")
            .arg(percorso);
    case Tipo::Danneggiato:
        return QStringLiteral("L'archivio dei progressi %1 è danneggiato e non si è potuto "
                              "mettere da parte: i progressi non vengono registrati.")
            .arg(percorso);
    case Tipo::VersioneNuova:
        return QStringLiteral("L'archivio dei progressi %1 è di una versione più recente di "
                              "Numerillo: resta com'è e i progressi non vengono registrati.")
            .arg(percorso);
    case Tipo::SolaLettura:
        return QStringLiteral("L'archivio dei progressi %1 è in sola lettura: i progressi restano "
                              "in memoria finché non si potrà scrivere.")
            .arg(percorso);
    case Tipo::DiscoPieno:
        return QStringLiteral("Il disco dell'archivio dei progressi %1 è pieno: i progressi "
                              "restano in memoria finché non si libera spazio.")
            .arg(percorso);
    case Tipo::Estraneo:
        return QStringLiteral("Il file %1 non è un archivio di Numerillo: resta com'è e i "
                              "progressi non vengono registrati.")
            .arg(percorso);
    case Tipo::Occupato:
        return QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: i "
                              "progressi restano in memoria finché non si libera.")
            .arg(percorso);
    }
    return {};
}

StatoArchivio stato(Tipo tipo, const QString &percorso) {
    StatoArchivio s;
    s.tipo = tipo;
    s.percorso = percorso;
    s.messaggio = messaggioPer(tipo, percorso);
    return s;
}

StatoArchivio statoDaErrno(int errore, const QString &percorso) {
    switch (errore) {
    case ENOSPC:
    case EDQUOT:
        return stato(Tipo::DiscoPieno, percorso);
    case EACCES:
    case EPERM:
    case EROFS:
        return stato(Tipo::SolaLettura, percorso);
    default:
        return stato(Tipo::NonApribile, percorso);
    }
}

int codice(const QSqlError &e) {
    return e.nativeErrorCode().toInt() & 0xff;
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
        if (const int e = creaCartella(sopra))
            return e;
    }
    if (::mkdir(QFile::encodeName(cartella).constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

void rendiPrivata(const QString &cartella) {
    const auto stringi = [](const QByteArray &nome, bool cartella) {
        struct stat st {};
        // lstat: a link is left alone, and so is what it points to.
        if (::lstat(nome.constData(), &st) != 0 || st.st_uid != ::geteuid() ||
            (st.st_mode & 077) == 0)
            return;
        if (cartella ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
            ::chmod(nome.constData(), st.st_mode & 07700);
    };
    stringi(QFile::encodeName(cartella), true);
    const QDir dir(cartella);
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        stringi(QFile::encodeName(dir.filePath(nome)), false);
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
    const QByteArray file = QFile::encodeName(percorso);
    const QByteArray dir = QFile::encodeName(cartella);
    struct stat st {};
    if (::stat(file.constData(), &st) != 0) {
        if (::access(dir.constData(), W_OK | X_OK) != 0)
            return statoDaErrno(errno, percorso);
        const int fd = ::open(file.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return statoDaErrno(errno, percorso);
        if (fd >= 0)
            ::close(fd);
    } else if (S_ISDIR(st.st_mode)) {
        StatoArchivio s = stato(Tipo::NonApribile, percorso);
        s.messaggio = QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella: "
                                     "i progressi non vengono registrati.")
                          .arg(percorso);
        return s;
    } else if (::access(file.constData(), R_OK) != 0) {
        return stato(Tipo::NonApribile, percorso);
    } else if (::access(file.constData(), W_OK) != 0 ||
               ::access(dir.constData(), W_OK | X_OK) != 0) {
        // The journal is written beside the file: both must be writable.
        return stato(Tipo::SolaLettura, percorso);
    } else if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) {
        ::chmod(file.constData(), 0600);
    }
    StatoArchivio s;
    s.tipo = Tipo::Pronto;
    s.percorso = percorso;
    return s;
}

// Runs a script of statements separated by semicolons at line ends.
bool esegui(QSqlQuery &q, const QString &script) {
    QString istruzione;
    for (const QString &riga : script.split(QLatin1Char('\n'))) {
        const QString pulita = riga.section(QStringLiteral("--"), 0, 0).trimmed();
        if (pulita.isEmpty())
            continue;
        istruzione += pulita + QLatin1Char('\n');
        if (pulita.endsWith(QLatin1Char(';'))) {
            if (!q.exec(istruzione))
                return false;
            istruzione.clear();
        }
    }
    return true;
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
        if (s.tipo == Tipo::NonApribile)
            s.messaggio = QStringLiteral("Non riesco ad aggiornare l'archivio dei progressi %1 "
                                         "alla versione %2: resta com'è e i progressi non "
                                         "vengono registrati.")
                              .arg(percorso)
                              .arg(passo.versione);
        return s;
    }
    return stato(Tipo::Pronto, percorso);
}

// What the file holds, read by a read-only connection: closing it never checkpoints a
// journal into a file that may be damaged, nor removes that journal.
StatoArchivio esamina(QSqlDatabase &db, const QString &percorso, const OpzioniArchivio &opzioni) {
    QSqlQuery q(db);
    const auto errore = [&] {
        return statoDaErrore(percorso, codice(q.lastError()));
    };
    // The first read of the header: garbled bytes or a lock held too long show here.
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next())
        return errore();
    const int id = q.value(0).toInt();
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return errore();
    const int versione = q.value(0).toInt();
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
        return errore();
    const int oggetti = q.value(0).toInt();
    q.finish();
    // Another program's file, with its id or without one, is never touched.
    if ((id != 0 && id != IdApplicazioneArchivio) || (id == 0 && (versione != 0 || oggetti > 0)))
        return stato(Tipo::Estraneo, percorso);
    if (versione > static_cast<int>(opzioni.passi.size()))
        return stato(Tipo::VersioneNuova, percorso);
    if (oggetti > 0 && QFileInfo(percorso).size() <= opzioni.verificaFinoA) {
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
            return errore();
        if (q.value(0).toString() != QLatin1String("ok"))
            return stato(Tipo::Danneggiato, percorso);
        q.finish();
    }
    return stato(Tipo::Pronto, percorso);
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

StatoArchivio apriUnaVolta(const QString &percorso, const QString &connessione,
                           const OpzioniArchivio &opzioni) {
    StatoArchivio s = preparaFile(percorso);
    if (!s.pronto())
        return s;
    const QString attesa = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(opzioni.attesaMs);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        db.setDatabaseName(percorso);
        db.setConnectOptions(attesa + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        s = db.open() ? esamina(db, percorso, opzioni)
                      : statoDaErrore(percorso, codice(db.lastError()));
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione);
    if (!s.pronto())
        return s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        db.setDatabaseName(percorso);
        db.setConnectOptions(attesa);
        s = db.open() ? rendiPronto(db, percorso, opzioni)
                      : statoDaErrore(percorso, codice(db.lastError()));
        if (!s.pronto())
            db.close();
    }
    if (!s.pronto())
        QSqlDatabase::removeDatabase(connessione);
    return s;
}

// The damaged file and its journals, renamed together under a dated name that is new.
QString mettiDaParte(const QString &percorso) {
    static const QStringList giornali{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")};
    const QString base = percorso + QStringLiteral(".danneggiato-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nome = base;
    const auto occupato = [](const QString &n) {
        for (const QString &g : giornali)
            if (QFileInfo::exists(n + g))
                return true;
        return false;
    };
    for (int n = 2; occupato(nome); ++n)
        nome = base + QStringLiteral("-%1").arg(n);
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(percorso, nome))
        return {};
    for (const QString &g : giornali)
        if (!g.isEmpty() && QFileInfo::exists(percorso + g))
            QFile::rename(percorso + g, nome + g);
    return nome;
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
    rlimit limite{};
    if (::getrlimit(RLIMIT_FSIZE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY)
        return false;
    qint64 piuGrande = info.size();
    for (const char *giornale : {"-wal", "-journal"})
        piuGrande = std::max(piuGrande, QFileInfo(percorso + QLatin1String(giornale)).size());
    return piuGrande + Margine > static_cast<qint64>(limite.rlim_cur);
}

} // namespace

std::vector<PassoArchivio> passiArchivio() {
    static const bool registrato = (registraSchema(), true);
    Q_UNUSED(registrato);
    // Version 1 is the whole first schema; each later one a migration from the one before.
    return {{1, leggiScript(QStringLiteral("schema-1.sql"))},
            {2, leggiScript(QStringLiteral("migrazione-2.sql"))},
            {3, leggiScript(QStringLiteral("migrazione-3.sql"))},
            {4, leggiScript(QStringLiteral("migrazione-ripasso.sql"))}};
}

QString percorsoArchivio() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/progressi.sqlite");
}

StatoArchivio statoDaErrore(const QString &percorso, int codiceSqlite) {
    switch (codiceSqlite & 0xff) {
    case SqliteFull:
        return stato(Tipo::DiscoPieno, percorso);
    case SqliteReadonly:
    case SqlitePerm:
    case SqliteAuth:
        return stato(Tipo::SolaLettura, percorso);
    case SqliteBusy:
    case SqliteLocked:
        return stato(Tipo::Occupato, percorso);
    case SqliteCorrupt:
    case SqliteNotadb:
        return stato(Tipo::Danneggiato, percorso);
    case SqliteIoerr:
        return stato(spazioEsaurito(percorso) ? Tipo::DiscoPieno : Tipo::NonApribile, percorso);
    default:
        return stato(Tipo::NonApribile, percorso);
    }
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

QString giornalePerCartella(const QString &cartella) {
#if defined(Q_OS_LINUX)
    struct statfs fs {};
    if (::statfs(QFile::encodeName(cartella).constData(), &fs) == 0)
        return giornalePerFilesystem(static_cast<unsigned long>(fs.f_type));
#else
    Q_UNUSED(cartella);
#endif
    return QStringLiteral("wal");
}

StatoArchivio apriArchivio(const QString &percorso, const QString &connessione) {
    return apriArchivio(percorso, connessione, OpzioniArchivio{});
}

StatoArchivio apriArchivio(const QString &percorso, const QString &connessione,
                           const OpzioniArchivio &opzioni) {
    StatoArchivio s = apriUnaVolta(percorso, connessione, opzioni);
    if (s.tipo != Tipo::Danneggiato)
        return s;
    const QString dove = mettiDaParte(percorso);
    if (dove.isEmpty())
        return s;
    s = apriUnaVolta(percorso, connessione, opzioni);
    s.messoDaParte = dove;
    if (s.pronto())
        s.messaggio = QStringLiteral("L'archivio dei progressi %1 era danneggiato: è stato messo "
                                     "da parte come %2 e ne è stato iniziato uno nuovo.")
                          .arg(percorso, dove);
    return s;
}

} // namespace numerillo
