// The technician's guide (docs/tecnico.md) followed as written: its marked code blocks run in
// order on a bare cluster of the test's own and a real PgBouncer, with only what is this
// machine's put in (folders, ports, the server's name and the school's addresses). Then a PC
// and a teacher work through PgBouncer as the guide sets them up. Blocks marked `sistema`
// (packages, services, firewall) are skipped, except those that start what the test stands
// in for: the cluster's restart, PgBouncer's, and the reaper's command.
#include "Connessione.h"
#include "ElenchiClassi.h"
#include "EsitoProva.h"
#include "LavoroClasse.h"
#include "PoolerProva.h"
#include "ServerProva.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

// One password for each login the guide creates: typed at prompts, set in PGPASSWORD and written
// to the password files. Those separate their fields with colons, so a colon or a backslash in it
// would need escaping there.
const QString Password = QStringLiteral("segreta-prova");

// One marked block of the guide. laGuidaComeScritta picks the way to run it from `chi`; `dove` is
// empty when the marker has no second word.
struct Blocco {
    QString chi;  // postgres, root, tecnico, tecnico-psql, file, aggiungi, sistema
    QString dove; // the file of `file` and `aggiungi`
    QString testo;
};

// Reads the blocks in the guide's order, which is the order they run in. The marker has to stand
// on the line just above the code fence; unmarked code is passed over. A marker reading "prova:
// file /etc/pgbouncer/x" gives chi "file" and dove "/etc/pgbouncer/x". The lazy last group stops
// at the first closing fence, so two blocks are never joined into one.
QList<Blocco> blocchi(const QString &guida) {
    QList<Blocco> elenco;
    static const QRegularExpression segno(
        QStringLiteral("<!-- prova: (\\S+)(?: (\\S+))? -->\\n```[a-z]*\\n(.*?)```"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto m = segno.globalMatch(guida); m.hasNext();) {
        const auto r = m.next();
        elenco.append({r.captured(1), r.captured(2), r.captured(3)});
    }
    return elenco;
}

// Makes the folder if needed, then replaces the file or, with `aggiungi`, adds to its end. The
// file is closed on return, so another process can read it straight away.
bool scrivi(const QString &percorso, const QByteArray &testo, bool aggiungi = false) {
    QDir().mkpath(QFileInfo(percorso).path());
    QFile f(percorso);
    if (!f.open(aggiungi ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)))
        return false;
    return f.write(testo) == testo.size();
}

} // namespace

// The slots build on each other: initTestCase prepares folders and substitutions,
// laGuidaComeScritta turns the bare cluster into the guide's server and starts PgBouncer, and the
// rest use what it left. Each of those looks at poolerAcceso first and skips when the set-up did
// not get that far.
class TestGuida : public QObject {
    Q_OBJECT

    ServerProva server{ServerProva::Opzioni{false, false, false, false}};
    QTemporaryDir cartella{QDir::tempPath() + QStringLiteral("/numerillo-guida-XXXXXX")};
    QProcess pgbouncer;
    int portaPooler = 0;
    // Set when the guide's own PgBouncer restart block has brought it up.
    bool poolerAcceso = false;
    // The guide's text on the left, this machine's on the right.
    QList<std::pair<QString, QString>> sostituzioni;

    QString c(const char *nome) const { return cartella.filePath(QString::fromLatin1(nome)); }

    // The pairs are applied in list order to the same text, so a later one also matches inside
    // what an earlier one put in. "server.scuola.lan:6432" becomes "localhost:" and the pooler's
    // port.
    QString adatta(QString testo) const {
        for (const auto &[da, a] : sostituzioni)
            testo.replace(da, a);
        return testo;
    }

    // Runs a shell script as `utente` (empty: this process's), without a terminal so that
    // password prompts read the standard input, fed with the test's password.
    bool shell(const QString &script, const QString &utente, QString *uscita,
               const QStringList &ambiente = {}) {
        // The same file is rewritten at each call and has to be readable by postgres, who may be
        // the one running it.
        const QString file = c("blocco.sh");
        scrivi(file, script.toUtf8());
        aPostgres(file);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // libpq programs that name no host or port reach the test's cluster and not one already on
        // the machine. A script that passes -h keeps the port from here.
        env.insert(QStringLiteral("PGHOST"), server.cartella());
        env.insert(QStringLiteral("PGPORT"), QString::number(server.porta()));
        // Splits at the first "=" only: "A=b=c" sets A to "b=c".
        for (const QString &v : ambiente)
            env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        p.setProcessEnvironment(env);
        // All the blocks share this folder, so a file one leaves under a relative name is found by
        // the next.
        p.setWorkingDirectory(c("lavoro"));
        // Error messages go to standard error; merged, they end up in `uscita`, where
        // connessioniMuteFinisconoPresto looks for one.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // With -e the script stops at its first failing command, so a failure halfway is not
        // hidden by a last line that works.
        QStringList argomenti{QStringLiteral("bash"), QStringLiteral("-e"), file};
        // Only root can change user. Otherwise the block runs as whoever started the test. runuser
        // without a login shell keeps the environment set above.
        if (!utente.isEmpty() && ::geteuid() == 0)
            argomenti = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), utente,
                                    QStringLiteral("--")} +
                        argomenti;
        // -w makes setsid wait and hand on the script's exit code; without it a failed block could
        // look like a good one.
        p.start(QStringLiteral("setsid"), QStringList{QStringLiteral("-w")} + argomenti);
        if (!p.waitForStarted())
            return false;
        // Each prompt takes one line, and one that asks for confirmation takes two; twenty are
        // plenty and the rest go unread. Closing the channel then gives end of file, so a command
        // that reads on does not hang.
        for (int i = 0; i < 20; ++i)
            p.write((Password + u'\n').toUtf8());
        p.closeWriteChannel();
        // A script that is still running after two minutes counts as failed; what it printed so
        // far is still returned.
        const bool finito = p.waitForFinished(120000);
        *uscita = QString::fromUtf8(p.readAll());
        return finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Starts PgBouncer on the configuration the guide's blocks have written, so it can only come
    // after them. On failure `errore` gets the log.
    bool avviaPgbouncer(QString *errore) {
        const QString ini = adatta(QStringLiteral("/etc/pgbouncer/pgbouncer.ini"));
        // Added at the end of the guide's file: log and pid go to the test's folder, and the empty
        // unix_socket_dir turns the Unix socket off, leaving TCP alone.
        scrivi(ini,
               QStringLiteral("logfile = %1\npidfile = %2\nunix_socket_dir =\n")
                   .arg(c("pgbouncer/pgbouncer.log"), c("pgbouncer/pgbouncer.pid"))
                   .toUtf8(),
               true);
        // PgBouncer creates its log and pid file itself, so its user needs to own the folder.
        aPostgres(c("pgbouncer"));
        pgbouncer.setStandardOutputFile(QProcess::nullDevice());
        pgbouncer.setStandardErrorFile(QProcess::nullDevice());
        // Looks in /usr/sbin explicitly, as an ordinary user's PATH often leaves it out.
        const QString programma = QStandardPaths::findExecutable(
            QStringLiteral("pgbouncer"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        // The descriptors the guide's systemd drop-in gives the service.
        QFile limite(
            adatta(QStringLiteral("/etc/systemd/system/pgbouncer.service.d/descrittori.conf")));
        limite.open(QIODevice::ReadOnly);
        // Takes the value from the guide's file so that the two cannot drift apart:
        // "LimitNOFILE=4096" would give "4096", used below as both the soft and the hard limit.
        const QString descrittori = QString::fromUtf8(limite.readAll())
                                        .section(QStringLiteral("LimitNOFILE="), 1)
                                        .section(u'\n', 0, 0)
                                        .trimmed();
        // Set last, after runuser's session has set its own.
        const QStringList limitato{QStringLiteral("prlimit"),
                                   QStringLiteral("--nofile=%1:%1").arg(descrittori),
                                   QStringLiteral("--"), programma, ini};
        // PgBouncer refuses to run as root, hence runuser in that case.
        if (::geteuid() == 0)
            pgbouncer.start(QStringLiteral("runuser"),
                            QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                        QStringLiteral("--")} +
                                limitato);
        else
            pgbouncer.start(limitato.first(), limitato.mid(1));
        // Waits up to 10 seconds, 100 steps of 100 ms, for the pid file, the sign that PgBouncer
        // has started.
        for (int i = 0; i < 100; ++i) {
            QThread::msleep(100);
            if (QFile::exists(c("pgbouncer/pgbouncer.pid")))
                return true;
            if (pgbouncer.state() == QProcess::NotRunning)
                break;
        }
        QFile log(c("pgbouncer/pgbouncer.log"));
        log.open(QIODevice::ReadOnly);
        *errore = QString::fromUtf8(log.readAll());
        return false;
    }

    // Writes one line in libpq's form, host:port:database:user:password. The line is used only if
    // its first four fields match the connection, so the host has to be "localhost" as written
    // there and the port the pooler's.
    QString passfile(const char *nome, const QString &utente) {
        const QString percorso = c(nome);
        scrivi(percorso, QStringLiteral("localhost:%1:numerillo:%2:%3\n")
                             .arg(portaPooler)
                             .arg(utente, Password)
                             .toUtf8());
        // libpq ignores a password file that group or others can read, and the login would then
        // fail for want of a password.
        QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner);
        return percorso;
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips all the tests of the class.
        if (!PoolerProva::presente())
            QSKIP("pgbouncer is not installed");
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        portaPooler = portaLibera();
        // These stand in for the system folders the guide writes to. They go to postgres because
        // its blocks create files in them.
        for (const char *d : {"lavoro", "pgbouncer", "servizi", "pc", "share", "systemd"}) {
            QVERIFY(QDir().mkpath(c(d)));
            QVERIFY(aPostgres(c(d)));
        }
        // QTemporaryDir makes a folder only its owner can enter; without this postgres could not
        // reach the ones inside.
        QVERIFY(aPostgres(cartella.path()));
        const QString sorgenti = ServerProva::cartellaSql();
        // The three address ranges become the loopback address alone, because here the server, the
        // PCs and the teachers all connect from this machine. The server's name becomes localhost
        // throughout, certificate included, so that name checks still pass.
        sostituzioni = {
            {QStringLiteral("/etc/postgresql/15/main"),
             server.cartella() + QStringLiteral("/dati")},
            {QStringLiteral("/etc/pgbouncer"), c("pgbouncer")},
            {QStringLiteral("/etc/postgresql-common"), c("servizi")},
            {QStringLiteral("/etc/numerillo"), c("pc")},
            {QStringLiteral("/etc/systemd/system"), c("systemd")},
            {QStringLiteral("/usr/share/numerillo/server"), c("share")},
            {QStringLiteral(" server/*.sql"), u' ' + sorgenti + QStringLiteral("/*.sql")},
            {QStringLiteral("server.scuola.lan"), QStringLiteral("localhost")},
            {QStringLiteral("10.0.0.10/32"), QStringLiteral("127.0.0.1/32")},
            {QStringLiteral("10.0.1.0/24"), QStringLiteral("127.0.0.1/32")},
            {QStringLiteral("10.0.3.0/24"), QStringLiteral("127.0.0.1/32")},
            {QStringLiteral("10.0.0.10"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("6432"), QString::number(portaPooler)},
            {QStringLiteral("5432"), QString::number(server.porta())},
        };
    }

    void cleanupTestCase() {
        if (pgbouncer.state() != QProcess::NotRunning) {
            // Asks first, and kills only if PgBouncer has not left within 10 seconds.
            pgbouncer.terminate();
            if (!pgbouncer.waitForFinished(10000))
                pgbouncer.kill();
        }
        // The process started above may be runuser, with PgBouncer as its child, so the pid file
        // is used to reach PgBouncer itself.
        QFile pid(c("pgbouncer/pgbouncer.pid"));
        if (pid.open(QIODevice::ReadOnly))
            if (const qint64 n = pid.readLine().trimmed().toLongLong(); n > 0)
                ::kill(pid_t(n), SIGKILL);
    }

    void laGuidaComeScritta() {
        QFile file(ServerProva::cartellaSql() + QStringLiteral("/../docs/tecnico.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<Blocco> elenco = blocchi(QString::fromUtf8(file.readAll()));
        // If the markers or the fences changed form, the list would come out short or empty and
        // the loop would pass having run nothing.
        QVERIFY(elenco.size() > 15);
        const QStringList tecnico{QStringLiteral("PGPASSWORD=") + Password};
        for (const Blocco &b : elenco) {
            const QString testo = adatta(b.testo);
            QString uscita;
            bool ok = true;
            if (b.chi == QLatin1String("postgres")) {
                ok = shell(testo, QStringLiteral("postgres"), &uscita);
            } else if (b.chi == QLatin1String("root")) {
                // An empty user means this process's own, so these blocks run as root only when
                // the test does.
                ok = shell(testo, {}, &uscita);
            } else if (b.chi == QLatin1String("tecnico")) {
                ok = shell(testo, {}, &uscita, tecnico);
            } else if (b.chi == QLatin1String("tecnico-psql")) {
                // Written to the scripts' working folder, so the bare name after -f finds it.
                // ON_ERROR_STOP makes psql exit with an error at the first failed statement; by
                // default it would go on and report success.
                scrivi(c("lavoro/blocco.sql"), testo.toUtf8());
                ok = shell(QStringLiteral("psql -X -h localhost -U tecnico -d numerillo "
                                          "-v ON_ERROR_STOP=1 -f blocco.sql\n"),
                           {}, &uscita, tecnico);
            } else if (b.chi == QLatin1String("file") || b.chi == QLatin1String("aggiungi")) {
                // The path is adapted like the text: a file meant for /etc/pgbouncer lands in the
                // test's folder.
                const QString dove = adatta(b.dove);
                ok = scrivi(dove, testo.toUtf8(), b.chi == QLatin1String("aggiungi")) &&
                     aPostgres(dove);
            } else if (b.chi == QLatin1String("sistema")) {
                // What the test stands in for; the rest is the machine's.
                if (testo.contains(QLatin1String("systemctl restart postgresql"))) {
                    // A real stop and start, since some of the server's settings are read only at
                    // start.
                    ok = server.ferma(false) && server.riparti();
                    uscita = server.errore();
                } else if (testo.contains(QLatin1String("systemctl restart pgbouncer"))) {
                    ok = poolerAcceso = avviaPgbouncer(&uscita);
                } else if (testo.contains(QLatin1String("ExecStart="))) {
                    // Takes the rest of the line after the first "ExecStart=" and runs it once,
                    // now, with no timer to wait for.
                    const QString comando =
                        testo.section(QStringLiteral("ExecStart="), 1).section(u'\n', 0, 0);
                    ok = shell(comando + u'\n', QStringLiteral("postgres"), &uscita);
                }
            } else {
                // A mistyped marker fails here and is not passed over in silence.
                QFAIL(qPrintable(QStringLiteral("a block for nobody: ") + b.chi));
            }
            QVERIFY2(ok, qPrintable(b.chi + QStringLiteral(":\n") + testo +
                                    QStringLiteral("\n---\n") + uscita));
        }
        QFile log(c("pgbouncer/pgbouncer.log"));
        log.open(QIODevice::ReadOnly);
        // Also catches a guide without a PgBouncer restart block: each block could succeed and the
        // later slots would just skip.
        QVERIFY2(poolerAcceso, qPrintable(QStringLiteral("PgBouncer is not running: ") +
                                          QString::fromUtf8(log.readAll())));
    }

    // The PC's service and the teacher's login, through PgBouncer to the TLS-only server.
    void pcEMaestraLavorano() {
        if (!poolerAcceso)
            QSKIP("the guide's set-up failed");
        // libpq looks for pg_service.conf in this folder, where the guide's /etc/postgresql-common
        // was redirected, so service=numerillo_scuola resolves to the guide's own entry.
        qputenv("PGSYSCONFDIR", c("servizi").toUtf8());
        const QString pc = QStringLiteral("service=numerillo_scuola passfile=") +
                           passfile("pc.pass", QStringLiteral("aula3"));
        // verify-full checks the certificate against the school's CA and its name against the
        // host, so this login also proves the guide's certificate steps.
        const QString maestra =
            QStringLiteral("host=localhost port=%1 dbname=numerillo user=rossi "
                           "sslmode=verify-full sslrootcert=%2 passfile=%3")
                .arg(portaPooler)
                .arg(c("pc/scuola-ca.crt"), passfile("maestra.pass", QStringLiteral("rossi")));

        // The teacher names a child in her class.
        LavoroClasse finestra(maestra);
        QList<ClasseServer> classi;
        bool aperto = false;
        QString errore;
        // The answer comes later through the event loop. `aperto` says that it came, well or
        // badly; after a failure `classi` stays empty and the size check below stops the test.
        finestra.apri([&](bool ok, const QList<ClasseServer> &lette, const QString &e) {
            aperto = true;
            classi = ok ? lette : QList<ClasseServer>();
            errore = e;
        });
        QTRY_VERIFY_WITH_TIMEOUT(aperto, 30000);
        QCOMPARE(classi.size(), 1);
        QCOMPARE(classi.first().nome, QStringLiteral("3A"));
        QString bambino;
        // One string carries three states: empty while waiting, the new id on success, "-" and the
        // details on failure. The dash ends the wait even if the details are empty.
        finestra.nuovoBambino(classi.first().id, QStringLiteral("Lia"), [&](const EsitoClasse &e) {
            bambino = e.riuscito() ? e.id : QStringLiteral("-") + e.dettagli;
        });
        QTRY_VERIFY_WITH_TIMEOUT(!bambino.isEmpty(), 30000);
        QVERIFY2(!bambino.startsWith(u'-'), qPrintable(bambino));

        // The PC reads its lists and sends a session and a drop as its outbox does.
        QString perche;
        const std::optional<ElenchiPc> elenchi =
            prova::valore(scaricaElenchi(conninfoServer(pc)), perche);
        QVERIFY2(elenchi, qPrintable(perche));
        QCOMPARE(elenchi->size(), 1);
        QCOMPARE(elenchi->first().bambini.size(), 1);
        // The id the teacher's side received is the one the PC reads, so both see the same child.
        QCOMPARE(elenchi->first().bambini.first().id, bambino);
        {
            // `db` and `q` live in this block so that they are gone before removeDatabase(), which
            // warns about a connection still in use.
            QVERIFY2(prova::riuscito(apriServer(QStringLiteral("pc"), conninfoServer(pc)), perche),
                     qPrintable(perche));
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("pc"));
            // The drop refers to the session, so both are committed together or not at all.
            QVERIFY(db.transaction());
            QSqlQuery q(db);
            const QString sessione = QStringLiteral("cccccccc-0000-4000-8000-0000000000c1");
            // extract(epoch) gives seconds, so times 1000 makes milliseconds: 1.5 becomes 1500. ON
            // CONFLICT DO NOTHING lets the same row be sent twice without an error.
            QVERIFY2(
                q.exec(QStringLiteral("INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) "
                                      "VALUES ('%1', '%2', (extract(epoch FROM now()) * "
                                      "1000)::bigint) ON CONFLICT DO NOTHING")
                           .arg(sessione, bambino)),
                qPrintable(q.lastError().text()));
            // One right answer in the table of 3: 3 x 4 = 12. The counts checked at the end come
            // from this row alone.
            QVERIFY2(q.exec(QStringLiteral(
                                "INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, "
                                "tabella, fattore, valore, esatta, mezzo, durata_ms, prima) VALUES "
                                "(gen_random_uuid(), '%1', '%2', (extract(epoch FROM now()) * "
                                "1000)::bigint, 3, 4, 12, true, 'mouse', 800, true) "
                                "ON CONFLICT DO NOTHING")
                                .arg(sessione, bambino)),
                     qPrintable(q.lastError().text()));
            QVERIFY(db.commit());
        }
        // The false stops Qt from opening the connection again just to close it.
        QSqlDatabase::database(QStringLiteral("pc"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("pc"));

        // The teacher sees it.
        DatiClasse dati;
        bool letto = false;
        finestra.leggi(classi.first().id, 5, [&](const DatiClasse &d) {
            dati = d;
            letto = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(letto, 30000);
        QVERIFY2(dati.errore.isEmpty(), qPrintable(dati.errore));
        QCOMPARE(dati.righe.size(), 1);
        // The list counts from 0, so the table of 3 is at index 2: one attempt, one right.
        QCOMPARE(dati.righe.first().tabelle[2].prove, 1);
        QCOMPARE(dati.righe.first().tabelle[2].giuste, 1);
    }

    // Connections that never authenticate, from anyone, take the server's every slot (what
    // PostgreSQL 15 cannot prevent: CONNECTION LIMIT counts logins only): the guide's
    // authentication_timeout makes them go within seconds, and the technician is let in.
    void connessioniMuteFinisconoPresto() {
        if (!poolerAcceso)
            QSKIP("the guide's set-up failed");
        // Keeps the sockets open; closing one would free its slot and spoil the test.
        std::vector<int> prese;
        // The postmaster takes children up to about twice max_connections (100 here).
        for (int i = 0; i < 300; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(quint16(server.porta()));
            // The connection is made and then nothing is sent, so the server is left waiting for a
            // login.
            if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
                prese.push_back(s);
            else if (s >= 0)
                ::close(s);
        }
        // Well over the 200 or so the postmaster takes, so its slots are full even if some
        // connections failed.
        QVERIFY(prese.size() > 250);
        // Gives the server time to start a process for the connections before the first attempt to
        // log in.
        QTest::qWait(1000);
        // No port is given, so psql takes PGPORT from shell() and goes straight to PostgreSQL, not
        // through PgBouncer.
        const QString entra = QStringLiteral("psql -X -At -h localhost -U tecnico -d numerillo "
                                             "-c 'SELECT 1'\n");
        QString uscita;
        const QStringList tecnico{QStringLiteral("PGPASSWORD=") + Password};
        // This login has to fail, and for the reason checked next; if it worked, the wait below
        // would prove nothing.
        QVERIFY2(!shell(entra, {}, &uscita, tecnico), "the mute connections took no slot");
        QVERIFY2(uscita.contains(QLatin1String("too many clients")), qPrintable(uscita));
        QElapsedTimer orologio;
        orologio.start();
        bool dentro = false;
        // Tries for up to 20 seconds although only 8 are allowed, so that a slow release is
        // reported with its real time.
        while (!dentro && orologio.elapsed() < 20000) {
            QTest::qWait(500);
            dentro = shell(entra, {}, &uscita, tecnico);
        }
        qInfo("the technician got in %lld ms after the mute connections' first second",
              orologio.elapsed());
        QVERIFY2(dentro, qPrintable(uscita));
        // The 5 seconds of authentication_timeout plus a margin for the half-second pauses and
        // psql itself.
        QVERIFY(orologio.elapsed() < 8000);
        for (const int s : prese)
            ::close(s);
    }

    // A flood of client connections that never authenticate, past max_client_conn (PgBouncer
    // 1.18 has no cap per login): with the guide's descriptors PgBouncer never runs out of
    // them (with Debian's 1024 it fails its accept() here), it drops the mute ones after
    // client_login_timeout, and a PC still reads its lists through it.
    void piennaDiPgbouncer() {
        if (!poolerAcceso)
            QSKIP("the guide's set-up failed");
        rlimit r{};
        ::getrlimit(RLIMIT_NOFILE, &r);
        // The test holds its own end of each connection, so it raises its soft limit as far as the
        // hard one allows, up to 8192. A hard limit of 4096 gives 4096 and the test runs; one of
        // 1024 gives 1024 and it skips.
        r.rlim_cur = std::min<rlim_t>(r.rlim_max, 8192);
        ::setrlimit(RLIMIT_NOFILE, &r);
        // 2100 sockets, and some 400 more for files, processes and the PC's connection.
        if (r.rlim_cur < 2500)
            QSKIP("too few descriptors here for the flood");
        std::vector<int> prese;
        for (int i = 0; i < 2100; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(quint16(portaPooler));
            if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
                prese.push_back(s);
            else if (s >= 0)
                ::close(s);
        }
        QVERIFY(prese.size() > 2000);
        // Set here too, so the slot does not depend on pcEMaestraLavorano having run before it.
        qputenv("PGSYSCONFDIR", c("servizi").toUtf8());
        const QString pc = conninfoServer(QStringLiteral("service=numerillo_scuola passfile=") +
                                          passfile("pc.pass", QStringLiteral("aula3")));
        QElapsedTimer orologio;
        orologio.start();
        std::optional<ElenchiPc> elenchi;
        QString perche;
        // While PgBouncer is full an attempt fails, leaving `elenchi` empty and the reason in
        // `perche`; the next follows half a second later.
        while (!elenchi && orologio.elapsed() < 30000) {
            QTest::qWait(500);
            elenchi = prova::valore(scaricaElenchi(pc), perche);
        }
        qInfo("a PC read its lists %lld ms into a flood of %zu mute clients", orologio.elapsed(),
              prese.size());
        // Closed before the checks, because a failed one leaves the slot at once and would keep
        // some 2000 descriptors open.
        for (const int s : prese)
            ::close(s);
        QVERIFY2(elenchi, qPrintable(perche));
        QVERIFY(orologio.elapsed() < 20000);
        QFile log(c("pgbouncer/pgbouncer.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray righe = log.readAll();
        // The lists may arrive even if accept() failed for a while, so the log is searched as
        // well; -1 means the message is not there.
        const qsizetype troppi = righe.indexOf("Too many open files");
        QVERIFY2(troppi < 0,
                 (righe.left(600) + "\n...\n" + righe.mid(troppi - 300, 600)).constData());
    }

    // What the guide's postgresql.conf lines bound: a connection that never authenticates
    // leaves after authentication_timeout.
    void senzaPasswordEsceInFretta() {
        if (!poolerAcceso)
            QSKIP("the guide's set-up failed");
        QString uscita;
        // Asks the running server rather than reading the file, so it shows that the guide's line
        // was really taken up.
        QVERIFY2(shell(QStringLiteral("psql -X -At -h localhost -U tecnico -d numerillo -c "
                                      "'SHOW authentication_timeout'\n"),
                       {}, &uscita, {QStringLiteral("PGPASSWORD=") + Password}),
                 qPrintable(uscita));
        // PostgreSQL answers with the unit. The 8-second limit in connessioniMuteFinisconoPresto
        // rests on this value, so a change in the guide touches both.
        QCOMPARE(uscita.trimmed(), QStringLiteral("5s"));
    }
};

// Needs no display, but the callbacks, the waits and the loading of Qt's SQL driver need a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestGuida)
#include "tst_guida.moc"
