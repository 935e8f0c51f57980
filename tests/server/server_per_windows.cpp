// A test PostgreSQL for the Windows build's school PC, run under Wine: starts the server,
// makes a PC login, prints its connection string (without a password: the PC reads it from
// its own password file) and the password file's line, then answers each line of SQL on
// its input, run as the technician, with one line of output. Ends, and removes the server,
// at the end of its input.
#include "ServerProva.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

using namespace numerillo::prova;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    ServerProva server;
    if (!server.avvia()) {
        out << "errore " << server.errore() << Qt::endl;
        return 1;
    }
    const QString login = QStringLiteral("pc_windows");
    const QString password = QStringLiteral("pc-di-windows");
    if (!server.creaLogin(login, password, QStringLiteral("numerillo_pc"))) {
        out << "errore login" << Qt::endl;
        return 1;
    }
    out << "conninfo host=127.0.0.1 port=" << server.porta() << " dbname=numerillo user=" << login
        << Qt::endl;
    out << "pgpass 127.0.0.1:" << server.porta() << ":numerillo:" << login << ':' << password
        << Qt::endl;
    QFile ingresso;
    if (!ingresso.open(stdin, QIODevice::ReadOnly))
        return 1;
    while (true) {
        const QByteArray riga = ingresso.readLine();
        if (riga.isEmpty())
            break;
        bool ok = false;
        const QString risposta =
            server.psql(QString::fromUtf8(riga).trimmed(), QStringLiteral("tecnico"), &ok);
        out << (ok ? risposta.simplified() : QStringLiteral("errore")) << Qt::endl;
    }
    return 0;
}
