#include "ElencoBambini.h"

#include "Archivio.h"
#include "ConnessioneSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace numerillo {

QString percorsoElenco(const QString &percorsoArchivio) {
    return QFileInfo(percorsoArchivio).absoluteDir().filePath(QStringLiteral("bambini.json"));
}

bool scriviElenco(const QString &percorso, const QList<Bambino> &bambini) {
    QJsonArray elenco;
    for (const Bambino &b : bambini)
        if (!b.predefinito) {
            QJsonObject o{{QStringLiteral("id"), b.id}, {QStringLiteral("nome"), b.nome}};
            // Written only when on, so the list of a child without it stays as it was.
            if (b.ripasso)
                o.insert(QStringLiteral("ripasso"), true);
            elenco.append(o);
        }
    const QJsonObject radice{{QStringLiteral("versione"), 1}, {QStringLiteral("bambini"), elenco}};
    // Children's names: the folder and the file for the user alone, also when this is the
    // first thing the program writes there.
    creaCartellaPrivata(QFileInfo(percorso).absolutePath());
    const QByteArray testo = QJsonDocument(radice).toJson(QJsonDocument::Indented);
    // Written again at every session: a list already right is left alone.
    if (QFile attuale(percorso); attuale.open(QIODevice::ReadOnly) &&
                                 attuale.size() == testo.size() && attuale.readAll() == testo)
        return true;
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(testo);
    return file.commit();
}

QList<Bambino> leggiElenco(const QString &percorso) {
    QFile file(percorso);
    // A list of names is small; anything much larger is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return {};
    const QJsonDocument documento = QJsonDocument::fromJson(file.readAll());
    QList<Bambino> bambini;
    for (const QJsonValue &v : documento.object().value(QStringLiteral("bambini")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString id = o.value(QStringLiteral("id")).toString();
        const QString nome = o.value(QStringLiteral("nome")).toString();
        if (!id.isEmpty() && !nome.trimmed().isEmpty())
            bambini.append({id, nome, false, o.value(QStringLiteral("ripasso")).toBool()});
    }
    return bambini;
}

} // namespace numerillo

namespace numerillo {

bool scriviElencoDaArchivio(const QString &connessione, const QString &percorso) {
    QSqlQuery q(QSqlDatabase::database(connessione, false));
    // A store no game has opened since the update has no Ripasso yet: nobody has it on.
    const QString ripasso = conTabella(connessione, QStringLiteral("ripasso_bambini"))
                                ? QStringLiteral("b.id IN (SELECT bambino FROM ripasso_bambini)")
                                : QStringLiteral("0");
    // Nor, before school classes, any class's child.
    const QString diClasse =
        conTabella(connessione, QStringLiteral("bambini_di_classe"))
            ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM bambini_di_classe c WHERE c.id = b.id)")
            : QString();
    if (!q.exec(QStringLiteral("SELECT id, nome, %1 FROM bambini b WHERE predefinito = 0 %2 "
                               "ORDER BY nome COLLATE NOCASE, creato_ms")
                    .arg(ripasso, diClasse)))
        return false;
    QList<Bambino> bambini;
    while (q.next())
        bambini.append(
            {q.value(0).toString(), q.value(1).toString(), false, q.value(2).toInt() == 1});
    return scriviElenco(percorso, bambini);
}

std::optional<bool> bambinoNellArchivio(const QString &percorsoArchivio, const QString &id) {
    if (!QFileInfo(percorsoArchivio).isFile())
        return std::nullopt;
    const ConnessioneSqlite connessione =
        ConnessioneSqlite::nuova(QStringLiteral("numerillo-elenco-"));
    QSqlDatabase db = connessione.db();
    db.setDatabaseName(percorsoArchivio);
    // Only read: the writer may hold the store; a short wait for its lock is enough.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=500"));
    if (!db.open())
        return std::nullopt;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count(*) FROM bambini WHERE id = ?"));
    q.addBindValue(id);
    if (q.exec() && q.next())
        return q.value(0).toInt() > 0;
    return std::nullopt;
}

} // namespace numerillo
