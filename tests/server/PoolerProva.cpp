/*
 * Runs a PgBouncer process over a temporary folder that holds its settings, login list, log and
 * pid file, and the clients' password file. avvia picks a port, writes the files, starts the
 * process and waits until the port accepts; conninfo then gives clients a string with that port
 * and password file. A step that fails leaves its reason in errore_ and ends the start. The
 * destructor ends the process before the folder is removed.
 */
#include "PoolerProva.h"

#include "ServerProva.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace numerillo::prova {

namespace {

QString programma() {
    // Only these two folders are searched, not PATH, which for ordinary users often lacks
    // /usr/sbin.
    return QStandardPaths::findExecutable(
        QStringLiteral("pgbouncer"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

// Only the TCP connection is tried, with no login: true means that something listens on the port,
// not that a password works.
bool accetta(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    indirizzo.sin_port = htons(quint16(porta));
    const bool si = ::connect(s, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) == 0;
    ::close(s);
    return si;
}

bool scrivi(const QString &percorso, const QByteArray &testo, bool privato) {
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(testo) != testo.size())
        return false;
    file.close();
    // Closed to other users before it is handed over; aPostgres changes nothing unless this
    // process is root.
    if (privato && !QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    return aPostgres(percorso);
}

// PgBouncer's auth file quotes with double quotes, doubled inside.
QString virgolette(QString testo) {
    // testo is a copy, so the replacement leaves the caller's string alone. A name a"b comes out
    // as "a""b".
    return u'"' + testo.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

// Only the folder is made here. server_ is a reference, so the server must outlive the pooler.
PoolerProva::PoolerProva(const ServerProva &server, QList<QPair<QString, QString>> accessi,
                         int serverMassimi)
    : server_(server), accessi_(std::move(accessi)), serverMassimi_(serverMassimi),
      cartella_(QDir::tempPath() + QStringLiteral("/numerillo-pgbouncer-XXXXXX")) {}

PoolerProva::~PoolerProva() {
    if (processo_.state() != QProcess::NotRunning) {
        processo_.terminate();
        if (!processo_.waitForFinished(10000)) {
            processo_.kill();
            processo_.waitForFinished(5000);
        }
    }
    // As root, runuser's child may outlive runuser: end it by its pid file.
    QFile pid(cartella_.filePath(QStringLiteral("pgbouncer.pid")));
    // cartella_ is a member and is removed only after this body, so a pid file left behind can
    // still be read. Text that is no number reads as 0, and n > 0 keeps kill from signalling a
    // whole process group.
    if (pid.open(QIODevice::ReadOnly))
        if (const qint64 n = pid.readLine().trimmed().toLongLong(); n > 0)
            ::kill(pid_t(n), SIGKILL);
}

bool PoolerProva::presente() {
    return !programma().isEmpty();
}

bool PoolerProva::avvia() {
    if (!presente()) {
        errore_ = QStringLiteral("pgbouncer is not installed");
        return false;
    }
    // Chosen before the files are written, since the settings and every password line carry it.
    porta_ = portaLibera();
    if (!cartella_.isValid() || porta_ == 0) {
        errore_ = QStringLiteral("no folder or no free port for pgbouncer");
        return false;
    }
    if (!aPostgres(cartella_.path())) {
        errore_ = QStringLiteral("cannot give the pooler's folder to postgres");
        return false;
    }
    QByteArray utenti;
    QByteArray parole;
    for (const auto &[nome, password] : accessi_) {
        utenti += (virgolette(nome) + u' ' + virgolette(password) + u'\n').toUtf8();
        parole += QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(porta_).arg(nome, password).toUtf8();
    }
    // Transaction pooling: a client holds a server connection only for one transaction.
    const QString configurazione =
        QStringLiteral("[databases]\n"
                       "numerillo = host=127.0.0.1 port=%1 dbname=numerillo\n"
                       "[pgbouncer]\n"
                       "listen_addr = 127.0.0.1\n"
                       "listen_port = %2\n"
                       "unix_socket_dir =\n"
                       "auth_type = scram-sha-256\n"
                       "auth_file = %3\n"
                       "pool_mode = transaction\n"
                       "max_client_conn = 2000\n"
                       "default_pool_size = %4\n"
                       "max_db_connections = %4\n"
                       "ignore_startup_parameters = extra_float_digits\n"
                       "logfile = %5\n"
                       "pidfile = %6\n")
            .arg(server_.porta())
            .arg(porta_)
            .arg(cartella_.filePath(QStringLiteral("utenti.txt")))
            .arg(serverMassimi_)
            .arg(cartella_.filePath(QStringLiteral("pgbouncer.log")),
                 cartella_.filePath(QStringLiteral("pgbouncer.pid")));
    const QString ini = cartella_.filePath(QStringLiteral("pgbouncer.ini"));
    // utenti.txt is for PgBouncer, pgpass for the clients. scrivi gives both to postgres, so as
    // root the second is taken back below.
    if (!scrivi(ini, configurazione.toUtf8(), false) ||
        !scrivi(cartella_.filePath(QStringLiteral("utenti.txt")), utenti, true) ||
        !scrivi(cartella_.filePath(QStringLiteral("pgpass")), parole, true)) {
        errore_ = QStringLiteral("cannot write the pooler's files");
        return false;
    }
    // The client's password file stays with this process's user.
    if (::geteuid() == 0 &&
        ::chown(QFile::encodeName(cartella_.filePath(QStringLiteral("pgpass"))).constData(), 0,
                0) != 0) {
        errore_ = QStringLiteral("cannot keep the password file");
        return false;
    }
    // PgBouncer writes every log line to its log file and to stderr as well; a pipe that no
    // one reads fills after some 64 KiB of logins and then stops the pooler mid-run.
    processo_.setStandardOutputFile(QProcess::nullDevice());
    processo_.setStandardErrorFile(QProcess::nullDevice());
    if (::geteuid() == 0)
        processo_.start(QStringLiteral("runuser"),
                        {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                         programma(), ini});
    else
        processo_.start(programma(), {ini});
    if (!processo_.waitForStarted(10000)) {
        errore_ = QStringLiteral("pgbouncer did not start");
        return false;
    }
    // Ready once it accepts.
    for (int i = 0; i < 100; ++i) {
        // Up to 100 tries, 100 ms apart: about ten seconds before giving up.
        if (accetta(porta_))
            return true;
        if (processo_.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    // The process's own output is thrown away, so the log file is where the reason for a failure
    // is found.
    QFile log(cartella_.filePath(QStringLiteral("pgbouncer.log")));
    log.open(QIODevice::ReadOnly);
    errore_ = QStringLiteral("pgbouncer does not answer: %1").arg(QString::fromUtf8(log.readAll()));
    return false;
}

// Of use only after avvia, as porta_ is 0 until then, and only for a login listed in accessi_: no
// other has a line in pgpass.
QString PoolerProva::conninfo(const QString &utente) const {
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=numerillo user=%2 passfile=%3")
        .arg(porta_)
        .arg(utente, cartella_.filePath(QStringLiteral("pgpass")));
}

} // namespace numerillo::prova
