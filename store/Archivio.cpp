#include "Archivio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace numerillo {

namespace {

QString leggiSchema(int versione) {
    QFile file(QStringLiteral(":/store/schema-%1.sql").arg(versione));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Runs a script of statements separated by semicolons at line ends.
bool esegui(QSqlDatabase &db, const QString &script) {
    QSqlQuery q(db);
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

int pragmaIntero(QSqlDatabase &db, const QString &nome) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA ") + nome) || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

QString percorsoArchivio() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/progressi.sqlite");
}

StatoArchivio apriArchivio(const QString &percorso, const QString &connessione) {
    StatoArchivio stato;
    stato.percorso = percorso;
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        db.setDatabaseName(percorso);
        if (!db.open()) {
            stato.messaggio = QStringLiteral("Non riesco ad aprire l'archivio %1.").arg(percorso);
        } else {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
            const int versione = pragmaIntero(db, QStringLiteral("user_version"));
            if (versione == 0) {
                db.transaction();
                if (esegui(db, leggiSchema(1)) && db.commit())
                    stato.tipo = StatoArchivio::Tipo::Pronto;
                else
                    db.rollback();
            } else if (versione == VersioneArchivio) {
                stato.tipo = StatoArchivio::Tipo::Pronto;
            } else if (versione > VersioneArchivio) {
                stato.tipo = StatoArchivio::Tipo::VersioneNuova;
            }
            if (!stato.pronto() && stato.messaggio.isEmpty())
                stato.messaggio = QStringLiteral("L'archivio %1 non si può usare.").arg(percorso);
            if (!stato.pronto())
                db.close();
        }
    }
    if (!stato.pronto())
        QSqlDatabase::removeDatabase(connessione);
    return stato;
}

} // namespace numerillo
