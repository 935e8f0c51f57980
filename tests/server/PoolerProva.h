// PgBouncer in front of a test server, in transaction pooling, as a large school puts it
// before its PostgreSQL: many PCs, each with a connection of its own to the pooler, share
// a few server connections, and a PC's next transaction may run on another one. Listens
// on 127.0.0.1 and a free port; stopped when the object goes. Run as root, it runs as
// the postgres user (PgBouncer refuses root).
#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace numerillo::prova {

class ServerProva;

class PoolerProva {
public:
    // `accessi`: the logins (name, password) that may come through, made on `server`.
    // `serverMassimi`: the server connections the pooler may hold at most.
    PoolerProva(const ServerProva &server, QList<QPair<QString, QString>> accessi,
                int serverMassimi = 20);
    ~PoolerProva();
    PoolerProva(const PoolerProva &) = delete;
    PoolerProva &operator=(const PoolerProva &) = delete;

    // Whether Debian's pgbouncer is installed here.
    static bool presente();
    bool avvia();
    const QString &errore() const { return errore_; }

    // A libpq connection string to the pooler for `utente`, its password in a password
    // file of the pooler's own.
    QString conninfo(const QString &utente) const;

private:
    const ServerProva &server_;
    const QList<QPair<QString, QString>> accessi_;
    const int serverMassimi_;
    QTemporaryDir cartella_;
    QProcess processo_;
    int porta_ = 0;
    QString errore_;
};

} // namespace numerillo::prova
