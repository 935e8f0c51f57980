// A PostgreSQL 15 of the test's own: a cluster in a temporary folder, listening on
// 127.0.0.1 only, on a free port, with Numerillo's server schema set up by a technician
// login that is not a superuser. Stopped and removed when the object goes, also when a
// test fails half-way. Run as root (as CI does), the cluster belongs to the postgres user.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace numerillo::prova {

// A port the kernel just gave out on 127.0.0.1, free for the moment.
int portaLibera();
// Run as root, gives the file or folder to the postgres user, whose processes must read it;
// otherwise there is nothing to give.
bool aPostgres(const QString &percorso);

class ServerProva {
public:
    struct Opzioni {
        bool tls = false;   // a test CA, a server certificate for localhost/127.0.0.1
        bool fsync = false; // off for tests: a stop with -m immediate still loses nothing
        // With tls: the PCs' logins (group numerillo_pc) connect by a certificate the test
        // CA signed, as the README's pg_hba.conf has them, and by nothing else.
        bool certificatiPc = false;
        // The schema, its technician and database set up; without, the bare cluster alone
        // (the technician's guide sets it up itself).
        bool schema = true;
    };

    ServerProva();
    explicit ServerProva(Opzioni opzioni);
    ~ServerProva();
    ServerProva(const ServerProva &) = delete;
    ServerProva &operator=(const ServerProva &) = delete;

    // Makes the cluster, starts it and sets up the schema; errore() says what failed.
    bool avvia();
    // pg_ctl stop: -m immediate is a crash as the server sees it.
    bool ferma(bool immediato = true);
    // Starts the stopped cluster again, on the same port.
    bool riparti();
    // Freezes and thaws the postmaster: a server that accepts and never answers. With
    // `ancheConnessioni`, every process of the cluster: connections made before stop
    // answering too, as from a machine gone after it acknowledged a query.
    bool sospendi(bool ancheConnessioni = false);
    bool riprendi();

    const QString &errore() const { return errore_; }
    int porta() const { return porta_; }
    QString cartella() const { return cartella_.path(); }

    // Runs SQL with psql over the cluster's socket as `utente` (no password there) and
    // returns what it printed, unaligned; `ok` says whether it succeeded.
    QString psql(const QString &sql, const QString &utente = QStringLiteral("tecnico"),
                 bool *ok = nullptr, const QString &database = QStringLiteral("numerillo"));
    // The same with a file (-f), as the technician would run the set-up.
    bool psqlFile(const QString &file, QString *uscita,
                  const QString &utente = QStringLiteral("tecnico"),
                  const QString &database = QStringLiteral("numerillo"),
                  const QStringList &variabili = {});

    // A login role in `gruppo` with a password kept in this cluster's password file, made
    // as the README says, with at most `limite` connections.
    bool creaLogin(const QString &nome, const QString &password, const QString &gruppo,
                   int limite = 20);

    // A libpq connection string over TCP for `utente`, its password read from the password
    // file; `altro` is appended (e.g. "sslmode=verify-full sslrootcert=...").
    QString conninfo(const QString &utente, const QString &altro = {}) const;
    QString passfile() const;

    // With Opzioni::tls: the CA that signed the server's certificate, and one that did not.
    QString caGiusta() const;
    QString caSbagliata() const;
    // With Opzioni::tls: a key and a certificate for login `nome` (its CN), signed by the
    // CA the server trusts, or by the other one; false when openssl failed.
    bool certificatoPc(const QString &nome, bool caGiusta, QString *certificato, QString *chiave);

    // Where the set-up files are (the source tree's server/ folder).
    static QString cartellaSql();
    // A copy of the set-up in `cartella` that stops at schema `versione`, as an older
    // release installed it; the path of its numerillo-server.sql (empty on a failure).
    static QString impostazioneFinoA(int versione, const QString &cartella);
    // A new database `nome` set up to schema `versione` by the technician.
    bool databaseFinoA(const QString &nome, int versione, const QString &cartella);

private:
    bool esegui(const QString &programma, const QStringList &argomenti, bool comePostgres,
                QString *uscita = nullptr, int attesaMs = 120000);
    bool preparaCartella();
    bool initdb();
    bool configura();
    bool certificati();
    bool avviaCluster();
    bool impostaSchema();
    qint64 pidPostmaster() const;
    QString dati() const;

    Opzioni opzioni_;
    QTemporaryDir cartella_;
    int porta_ = 0;
    bool acceso_ = false;
    qint64 guardiano_ = 0; // the watcher that stops the cluster should this process die
    QString errore_;
};

} // namespace numerillo::prova
