#include "ElencoBambini.h"

#include "Archivio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(QJsonDocument(radice).toJson(QJsonDocument::Indented));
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
