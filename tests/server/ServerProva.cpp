/*
 * Runs a private PostgreSQL cluster for one test by starting initdb, pg_ctl, psql and openssl as
 * child processes. avvia() takes the steps in order: folder and watcher, initdb, certificates,
 * configuration, start, schema; the first that fails ends it. Those programs go through esegui(),
 * which leaves the command and its output in errore_ on a failure. The folder and the port chosen
 * in configura() tie the rest together: they are written into the cluster's own files, and psql()
 * and conninfo() later connect with them. acceso_ records whether the cluster runs, so ferma(),
 * riparti() and the destructor know if there is work to do.
 */
#include "ServerProva.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace numerillo::prova {

namespace {

// initdb and pg_ctl are started by full path from here; psql, openssl, runuser and sh are looked
// up on the PATH.
const QString Bin = QStringLiteral("/usr/lib/postgresql/15/bin/");

bool comeRoot() {
    return ::geteuid() == 0;
}

// `modo` is Truncate to replace the content or Append to keep it, as configura() needs for the
// postgresql.conf that initdb made. Empty `testo` still creates the file: 0 bytes written equals
// size 0, so the result is true. An existing file keeps its owner, so one that belongs to postgres
// still does after root rewrites it.
bool scrivi(const QString &percorso, const QByteArray &testo, QIODevice::OpenMode modo) {
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly | modo) && file.write(testo) == testo.size();
}

} // namespace

bool aPostgres(const QString &percorso) {
    if (!comeRoot())
        return true;
    // Root without a postgres user on the machine gives a null entry, and so false. The change is
    // not recursive: a file root makes later in the folder has to be given by a call of its own.
    const passwd *pw = ::getpwnam("postgres");
    return pw && ::chown(QFile::encodeName(percorso).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

// A port the kernel just gave out on 127.0.0.1, free for the moment.
int portaLibera() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    // Zeroed, so sin_port is 0, which asks bind() to choose a free port; getsockname() then reads
    // back which one it was.
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lunghezza = sizeof indirizzo;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza) == 0)
        porta = ntohs(indirizzo.sin_port);
    ::close(s);
    // Still 0 when a call above failed; configura() takes that as no free port. The socket is
    // already closed here, since the cluster must bind the same port itself.
    return porta;
}

ServerProva::ServerProva() : ServerProva(Opzioni{}) {}

// QTemporaryDir replaces the XXXXXX with letters of its own. The cluster's Unix socket lives in
// this folder too, and Linux limits a socket's path to about 107 bytes, so the name has to stay
// short.
ServerProva::ServerProva(Opzioni opzioni)
    : opzioni_(opzioni), cartella_(QDir::tempPath() + QStringLiteral("/numerillo-pg-XXXXXX")) {}

ServerProva::~ServerProva() {
    if (acceso_) {
        // A frozen postmaster does not act on the stop request until it is continued, so thaw
        // first. The folder is removed after this body, when cartella_ is destroyed, and by then
        // the cluster has to be down.
        riprendi();
        ferma(true);
    }
    // Ended only after the cluster is stopped, so that the watcher covers the stop as well. Only a
    // positive pid is signalled: kill() with 0 or a negative number reaches whole process groups.
    if (guardiano_ > 0)
        ::kill(pid_t(guardiano_), SIGTERM);
}

QString ServerProva::cartellaSql() {
    // The macro comes from the build and must expand to a quoted string, as QStringLiteral takes
    // only a literal.
    return QStringLiteral(NUMERILLO_SERVER_SQL_DIR);
}

QString ServerProva::dati() const {
    return cartella_.filePath(QStringLiteral("dati"));
}

QString ServerProva::passfile() const {
    return cartella_.filePath(QStringLiteral("pgpass"));
}

QString ServerProva::caGiusta() const {
    return cartella_.filePath(QStringLiteral("ca.crt"));
}

QString ServerProva::caSbagliata() const {
    return cartella_.filePath(QStringLiteral("altra-ca.crt"));
}

// Makes a key and a signing request, then has the chosen CA sign it. The CN must be the login's
// name, because the cert method in pg_hba.conf compares the two. For "pc1" with `giusta` false the
// files are pc-pc1-altra.key and .crt, signed by altra-ca, so both kinds can exist side by side
// for one login. Needs the CA files that certificati() makes when tls is on.
bool ServerProva::certificatoPc(const QString &nome, bool giusta, QString *certificato,
                                QString *chiave) {
    const QString c = cartella_.path() + QStringLiteral("/pc-") + nome +
                      (giusta ? QStringLiteral("") : QStringLiteral("-altra"));
    *certificato = c + QStringLiteral(".crt");
    *chiave = c + QStringLiteral(".key");
    const QString ca =
        cartella_.filePath(giusta ? QStringLiteral("ca") : QStringLiteral("altra-ca"));
    const QString openssl = QStringLiteral("openssl");
    // libpq refuses a key that others can read.
    return esegui(openssl,
                  {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), *chiave,
                   QStringLiteral("-out"), c + QStringLiteral(".csr"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=") + nome},
                  false) &&
           esegui(openssl,
                  {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                   c + QStringLiteral(".csr"), QStringLiteral("-CA"), ca + QStringLiteral(".crt"),
                   QStringLiteral("-CAkey"), ca + QStringLiteral(".key"),
                   QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-out"), *certificato},
                  false) &&
           QFile::setPermissions(*chiave, QFile::ReadOwner | QFile::WriteOwner);
}

bool ServerProva::esegui(const QString &programma, const QStringList &argomenti, bool comePostgres,
                         QString *uscita, int attesaMs) {
    QProcess processo;
    // Error messages are read together with the normal output, so `uscita` and errore_ hold both.
    // Notices and warnings from psql therefore also land in what psql() returns.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    // A folder the postgres user can enter, which need not be true of the directory the test was
    // started from.
    processo.setWorkingDirectory(cartella_.path());
    // PostgreSQL's server programs refuse to run as root, so root hands them to postgres through
    // runuser. When not root, the cluster belongs to the current user and no switch is needed.
    if (comePostgres && comeRoot())
        processo.start(QStringLiteral("runuser"),
                       QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                   QStringLiteral("--"), programma} +
                           argomenti);
    else
        processo.start(programma, argomenti);
    const bool finito = processo.waitForFinished(attesaMs);
    const QString testo = QString::fromUtf8(processo.readAll());
    if (uscita)
        *uscita = testo;
    // The exit code means something only after a normal exit, so it is checked last. A program
    // that could not start or ran past `attesaMs` also counts as failed; one still running is
    // killed when `processo` goes.
    if (!finito || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        // One arg() call with three strings fills the places in a single pass, so a %1 inside the
        // SQL or the output is left as it is.
        errore_ = QStringLiteral("%1 %2: %3").arg(programma, argomenti.join(u' '), testo);
        return false;
    }
    return true;
}

// The order matters: the postgres user must own the folder before initdb creates the data folder
// in it, configura() edits files initdb wrote and names the certificates, and the schema needs a
// server that answers.
bool ServerProva::avvia() {
    return preparaCartella() && initdb() && certificati() && configura() && avviaCluster() &&
           (!opzioni_.schema || impostaSchema());
}

bool ServerProva::preparaCartella() {
    if (!cartella_.isValid()) {
        errore_ = QStringLiteral("no temporary folder");
        return false;
    }
    // QTemporaryDir makes the folder for its owner alone. Others get read and enter, not write, so
    // that processes of another user can reach the socket and the files inside.
    QFile::setPermissions(cartella_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther);
    if (!aPostgres(cartella_.path())) {
        errore_ = QStringLiteral("cannot give %1 to the postgres user").arg(cartella_.path());
        return false;
    }
    // Should this process die without its destructor, the cluster goes with it.
    const QString sorveglia = QStringLiteral(
        "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done; "
        "p=$(head -n 1 \"$2/postmaster.pid\" 2>/dev/null) && kill -CONT \"$p\" 2>/dev/null; "
        "if [ \"$(id -u)\" -eq 0 ]; then runuser -u postgres -- \"$3\" stop -D \"$2\" -m "
        "immediate; "
        "else \"$3\" stop -D \"$2\" -m immediate; fi >/dev/null 2>&1; rm -rf \"$4\"");
    qint64 pid = 0;
    // Detached, so that it outlives this process. The word after the script becomes $0; then $1 is
    // the pid watched once a second, $2 the data folder, $3 pg_ctl and $4 the whole folder,
    // removed last. It continues the postmaster before stopping it, for a test that died while the
    // server was frozen. If there is no cluster yet, the stop fails quietly and the folder is
    // still removed.
    QProcess::startDetached(QStringLiteral("sh"),
                            {QStringLiteral("-c"), sorveglia, QStringLiteral("sorveglia"),
                             QString::number(::getpid()), dati(), Bin + QStringLiteral("pg_ctl"),
                             cartella_.path()},
                            QString(), &pid);
    guardiano_ = pid;
    return true;
}

bool ServerProva::initdb() {
    QString uscita;
    // Connections over the socket are trusted, which lets psql() act as any role without a
    // password; those over TCP need one. -N skips syncing to disk, which a throwaway cluster can
    // do without.
    return esegui(Bin + QStringLiteral("initdb"),
                  {QStringLiteral("-D"), dati(), QStringLiteral("-U"), QStringLiteral("postgres"),
                   QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                   QStringLiteral("--auth-local=trust"),
                   QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-N")},
                  true, &uscita);
}

bool ServerProva::certificati() {
    if (!opzioni_.tls)
        return true;
    const QString openssl = QStringLiteral("openssl");
    // -nodes leaves the key without a passphrase, so the server can read it at start with nobody
    // there to type one.
    auto chiave = [](const QString &nome) {
        return QStringList{QStringLiteral("-newkey"),
                           QStringLiteral("ec"),
                           QStringLiteral("-pkeyopt"),
                           QStringLiteral("ec_paramgen_curve:prime256v1"),
                           QStringLiteral("-nodes"),
                           QStringLiteral("-keyout"),
                           nome};
    };
    const QString c = cartella_.path() + u'/';
    if (!scrivi(c + QStringLiteral("server.ext"), "subjectAltName=DNS:localhost,IP:127.0.0.1\n",
                QIODevice::Truncate))
        return false;
    const QStringList ca = QStringList{QStringLiteral("req"), QStringLiteral("-x509"),
                                       QStringLiteral("-days"), QStringLiteral("2")};
    // The two CAs carry the same subject and differ only in their keys, so a client given the
    // wrong one is refused by the signature, not by a name. The server's certificate is signed
    // third, once ca.key exists. PostgreSQL refuses a private key open to everyone, and its
    // process must still be able to read it: hence the permissions first and then the change of
    // owner.
    return esegui(openssl,
                  ca + chiave(c + QStringLiteral("ca.key")) +
                      QStringList{QStringLiteral("-out"), caGiusta(), QStringLiteral("-subj"),
                                  QStringLiteral("/CN=Numerillo prova CA")},
                  false) &&
           esegui(openssl,
                  ca + chiave(c + QStringLiteral("altra-ca.key")) +
                      QStringList{QStringLiteral("-out"), caSbagliata(), QStringLiteral("-subj"),
                                  QStringLiteral("/CN=Numerillo prova CA")},
                  false) &&
           esegui(openssl,
                  QStringList{QStringLiteral("req")} + chiave(c + QStringLiteral("server.key")) +
                      QStringList{QStringLiteral("-out"), c + QStringLiteral("server.csr"),
                                  QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
                  false) &&
           esegui(openssl,
                  {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                   c + QStringLiteral("server.csr"), QStringLiteral("-CA"), caGiusta(),
                   QStringLiteral("-CAkey"), c + QStringLiteral("ca.key"),
                   QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-extfile"), c + QStringLiteral("server.ext"),
                   QStringLiteral("-out"), c + QStringLiteral("server.crt")},
                  false) &&
           QFile::setPermissions(c + QStringLiteral("server.key"),
                                 QFile::ReadOwner | QFile::WriteOwner) &&
           aPostgres(c + QStringLiteral("server.key")) &&
           aPostgres(c + QStringLiteral("server.crt"));
}

bool ServerProva::configura() {
    porta_ = portaLibera();
    if (porta_ == 0) {
        errore_ = QStringLiteral("no free port");
        return false;
    }
    // Added after initdb's own settings; where a name appears twice in postgresql.conf, the last
    // one counts. The port is fixed in the file, so a later riparti() comes back where existing
    // connection strings point.
    QString testo =
        QStringLiteral("listen_addresses = '127.0.0.1'\n"
                       "port = %1\n"
                       "unix_socket_directories = '%2'\n"
                       "fsync = %3\n"
                       "max_connections = 100\n")
            .arg(porta_)
            .arg(cartella_.path(), opzioni_.fsync ? QStringLiteral("on") : QStringLiteral("off"));
    if (opzioni_.tls)
        testo += QStringLiteral("ssl = on\nssl_cert_file = '%1'\nssl_key_file = '%2'\n")
                     .arg(cartella_.filePath(QStringLiteral("server.crt")),
                          cartella_.filePath(QStringLiteral("server.key")));
    if (opzioni_.tls && opzioni_.certificatiPc) {
        // The README's lines: the PCs by certificate only, above initdb's own.
        testo += QStringLiteral("ssl_ca_file = '%1'\n").arg(caGiusta());
        QFile hba(dati() + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::ReadOnly)) {
            errore_ = QStringLiteral("cannot read pg_hba.conf");
            return false;
        }
        // PostgreSQL uses the first line of pg_hba.conf that matches, so the new lines go above
        // the old ones. A member of numerillo_pc on TLS meets the cert line; without TLS it falls
        // to the reject line and never reaches the password line below. Other roles match neither
        // and go on to initdb's lines.
        const QByteArray resto = hba.readAll();
        hba.close();
        if (!scrivi(dati() + QStringLiteral("/pg_hba.conf"),
                    "hostssl numerillo +numerillo_pc 127.0.0.1/32 cert\n"
                    "host    numerillo +numerillo_pc 127.0.0.1/32 reject\n" +
                        resto,
                    QIODevice::Truncate) ||
            !aPostgres(caGiusta())) {
            errore_ = QStringLiteral("cannot write pg_hba.conf");
            return false;
        }
    }
    const QByteArray conf = testo.toUtf8();
    if (!scrivi(dati() + QStringLiteral("/postgresql.conf"), conf, QIODevice::Append)) {
        errore_ = QStringLiteral("cannot write postgresql.conf");
        return false;
    }
    // libpq refuses a password file that others can read.
    if (!scrivi(passfile(), {}, QIODevice::Truncate) ||
        !QFile::setPermissions(passfile(), QFile::ReadOwner | QFile::WriteOwner)) {
        errore_ = QStringLiteral("cannot write the password file");
        return false;
    }
    return true;
}

bool ServerProva::avviaCluster() {
    // -w returns only once the server accepts connections, or fails after 120 seconds, so a caller
    // can connect at once.
    acceso_ = esegui(Bin + QStringLiteral("pg_ctl"),
                     {QStringLiteral("start"), QStringLiteral("-D"), dati(), QStringLiteral("-l"),
                      cartella_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                      QStringLiteral("-t"), QStringLiteral("120")},
                     true);
    if (!acceso_) {
        // pg_ctl says little about why a start failed; the reason is in the server's log, so its
        // last 2000 bytes are added to the text esegui() has just stored.
        QFile log(cartella_.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            errore_ += QString::fromUtf8(log.readAll().right(2000));
    }
    return acceso_;
}

bool ServerProva::impostaSchema() {
    bool ok = false;
    // Done as the superuser on the postgres database, since numerillo does not exist yet. The two
    // statements go in separate psql() calls because CREATE DATABASE cannot run inside a
    // transaction, and several statements in one -c share one.
    psql(QStringLiteral("CREATE ROLE tecnico LOGIN CREATEROLE"), QStringLiteral("postgres"), &ok,
         QStringLiteral("postgres"));
    if (ok)
        psql(QStringLiteral("CREATE DATABASE numerillo OWNER tecnico"), QStringLiteral("postgres"),
             &ok, QStringLiteral("postgres"));
    QString uscita;
    // Then, as the guide has the superuser do, what only he may bound.
    return ok && psqlFile(cartellaSql() + QStringLiteral("/numerillo-server.sql"), &uscita) &&
           psqlFile(cartellaSql() + QStringLiteral("/numerillo-superutente.sql"), &uscita,
                    QStringLiteral("postgres"));
}

bool ServerProva::ferma(bool immediato) {
    if (!acceso_)
        return true;
    const bool fermato = esegui(
        Bin + QStringLiteral("pg_ctl"),
        {QStringLiteral("stop"), QStringLiteral("-D"), dati(), QStringLiteral("-m"),
         immediato ? QStringLiteral("immediate") : QStringLiteral("fast"), QStringLiteral("-w")},
        true);
    // A failed stop leaves acceso_ true, so the destructor tries once more.
    if (fermato)
        acceso_ = false;
    return fermato;
}

bool ServerProva::riparti() {
    return acceso_ || avviaCluster();
}

// The first line of postmaster.pid is the postmaster's process number. The result is 0 when the
// file cannot be opened or the line is not a number, and callers must not signal that.
qint64 ServerProva::pidPostmaster() const {
    QFile file(dati() + QStringLiteral("/postmaster.pid"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().trimmed().toLongLong();
}

namespace {

// The processes whose parent is `genitore`, read from /proc.
QList<pid_t> figliDi(qint64 genitore) {
    QList<pid_t> figli;
    // /proc also lists folders that are not processes, such as "self"; those fail the conversion
    // to a number. A process may end between the listing and the read, so a file that does not
    // open is passed over.
    for (const QString &voce : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const pid_t pid = pid_t(voce.toLongLong(&numero));
        if (!numero)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(voce));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, the last ')' ends it.
        const QByteArray riga = stat.readAll();
        // For "812 (postgres: x) S 640 ..." the text after ") " is "S 640 ...", so field 0 is the
        // state and field 1 the parent, 640. An empty read gives a single field and is skipped by
        // the size check.
        const QList<QByteArray> campi = riga.mid(riga.lastIndexOf(')') + 2).split(' ');
        if (campi.size() > 1 && campi.at(1).toLongLong() == genitore)
            figli.append(pid);
    }
    return figli;
}

} // namespace

bool ServerProva::sospendi(bool ancheConnessioni) {
    const qint64 pid = pidPostmaster();
    // The check on pid keeps kill() from being called with 0, which would stop the test's own
    // process group. The postmaster is frozen before its children are listed, so it cannot start
    // another in between. New TCP connections are still completed by the kernel, which is why
    // clients connect and then wait.
    if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
        return false;
    if (ancheConnessioni)
        for (const pid_t figlio : figliDi(pid))
            ::kill(figlio, SIGSTOP);
    return true;
}

bool ServerProva::riprendi() {
    const qint64 pid = pidPostmaster();
    if (pid <= 0)
        return false;
    // SIGCONT does nothing to a process that is not stopped, so this serves after either form of
    // sospendi() and in the destructor, frozen or not.
    for (const pid_t figlio : figliDi(pid))
        ::kill(figlio, SIGCONT);
    return ::kill(pid_t(pid), SIGCONT) == 0;
}

QString ServerProva::psql(const QString &sql, const QString &utente, bool *ok,
                          const QString &database) {
    QString uscita;
    // The host is a folder, which makes psql use the Unix socket there. -X ignores the user's
    // psqlrc, -A and -t leave bare values without headers, and ON_ERROR_STOP turns an SQL error
    // into a failing exit code. On a failure the returned text is psql's message, so check `ok`
    // before using it.
    const bool riuscito = esegui(
        QStringLiteral("psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
         cartella_.path(), QStringLiteral("-p"), QString::number(porta_), QStringLiteral("-U"),
         utente, QStringLiteral("-d"), database, QStringLiteral("-c"), sql},
        false, &uscita);
    if (ok)
        *ok = riuscito;
    return uscita.trimmed();
}

bool ServerProva::psqlFile(const QString &file, QString *uscita, const QString &utente,
                           const QString &database, const QStringList &variabili) {
    QStringList argomenti{QStringLiteral("-X"), QStringLiteral("-q"),
                          QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                          QStringLiteral("-h"), cartella_.path(),
                          QStringLiteral("-p"), QString::number(porta_),
                          QStringLiteral("-U"), utente,
                          QStringLiteral("-d"), database};
    // Each entry is "name=value", and the file reads it as :'name'.
    for (const QString &variabile : variabili)
        argomenti << QStringLiteral("-v") << variabile;
    argomenti << QStringLiteral("-f") << file;
    return esegui(QStringLiteral("psql"), argomenti, false, uscita);
}

bool ServerProva::creaLogin(const QString &nome, const QString &password, const QString &gruppo,
                            int limite) {
    // Values reach the server quoted by psql and format(), never pasted into the SQL. The
    // connection limit as the README has the technician give every login.
    const QString script = cartella_.filePath(QStringLiteral("crea-login.sql"));
    // A file and not psql(), because variables and \gexec work in a script but not in -c. The
    // SELECT builds the statement and \gexec runs it: nome "pc-1", limite 20 and gruppo
    // numerillo_pc give CREATE ROLE "pc-1" LOGIN CONNECTION LIMIT 20 PASSWORD '...' IN ROLE
    // numerillo_pc. The group must exist already.
    if (!scrivi(script,
                "SELECT format('CREATE ROLE %I LOGIN CONNECTION LIMIT %s PASSWORD %L IN ROLE %I', "
                ":'nome', (:'limite')::integer, :'password', :'gruppo') \\gexec\n",
                QIODevice::Truncate))
        return false;
    QString uscita;
    if (!psqlFile(script, &uscita, QStringLiteral("tecnico"), QStringLiteral("numerillo"),
                  {QStringLiteral("nome=") + nome, QStringLiteral("password=") + password,
                   QStringLiteral("gruppo=") + gruppo,
                   QStringLiteral("limite=") + QString::number(limite)}))
        return false;
    QFile file(passfile());
    if (!file.open(QIODevice::Append))
        return false;
    // libpq looks a password up by the host as the connection string writes it, so each spelling
    // needs its line. The * lets the same login into any database of the cluster, such as those of
    // databaseFinoA().
    for (const char *host : {"127.0.0.1", "localhost"})
        file.write(QStringLiteral("%1:%2:*:%3:%4\n")
                       .arg(QLatin1String(host))
                       .arg(porta_)
                       .arg(nome, password)
                       .toUtf8());
    return true;
}

QString ServerProva::conninfo(const QString &utente, const QString &altro) const {
    QString c = QStringLiteral("host=127.0.0.1 port=%1 dbname=numerillo user=%2 passfile=%3")
                    .arg(porta_)
                    .arg(utente, passfile());
    if (!altro.isEmpty())
        c += u' ' + altro;
    return c;
}

QString ServerProva::impostazioneFinoA(int versione, const QString &cartella) {
    const QString dir = cartella + QStringLiteral("/fino-a-%1").arg(versione);
    QDir().mkpath(dir);
    const QDir sorgente(cartellaSql());
    for (const QString &nome : sorgente.entryList({QStringLiteral("*.sql")})) {
        // QFile::copy() does not overwrite, so a copy left by an earlier call with the same folder
        // and version goes first.
        QFile::remove(dir + u'/' + nome);
        QFile::copy(sorgente.filePath(nome), dir + u'/' + nome);
    }
    QFile file(dir + QStringLiteral("/numerillo-server.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString testo = QString::fromUtf8(file.readAll());
    file.close();
    // Cuts out each later step, from its one-line "SELECT ... AS serve_N ... \gset" to the first
    // \endif after it. With versione 7 the blocks of serve_8 and serve_9 go; with 9 or more
    // nothing does. The match is lazy, so a step must not hold an inner \endif, or its tail would
    // stay. The space after the number keeps serve_1 from matching serve_10.
    for (int n = versione + 1; n <= 9; ++n)
        testo.remove(QRegularExpression(
            QStringLiteral("SELECT [^\\n]* AS serve_%1 [^\\n]*\\\\gset\\n.*?\\\\endif\\n").arg(n),
            QRegularExpression::DotMatchesEverythingOption));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(testo.toUtf8());
    file.close();
    return file.fileName();
}

bool ServerProva::databaseFinoA(const QString &nome, int versione, const QString &cartella) {
    bool ok = false;
    // The name goes into the SQL unquoted, where PostgreSQL folds it to lower case, while
    // psqlFile() passes it on as written. It must therefore be a plain lower-case identifier.
    // Needs the tecnico role, which impostaSchema() creates.
    psql(QStringLiteral("CREATE DATABASE %1 OWNER tecnico").arg(nome), QStringLiteral("postgres"),
         &ok, QStringLiteral("postgres"));
    QString uscita;
    if (ok &&
        psqlFile(impostazioneFinoA(versione, cartella), &uscita, QStringLiteral("tecnico"), nome))
        return true;
    errore_ = uscita;
    return false;
}

} // namespace numerillo::prova
