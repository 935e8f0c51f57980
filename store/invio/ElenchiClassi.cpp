/*
 * Reads the class lists from the server as flat rows, folds them into classes with their children,
 * and keeps a JSON copy on disk that stands in when the server gives nothing. aggiorna() starts a
 * worker thread that runs scaricaElenchi(), then either saves what came or falls back on
 * leggiElenchi(), and hands the outcome back through pronti. The worker has its own copies of the
 * connection string and the path, and uses the object only to post that signal.
 */
#include "ElenchiClassi.h"

#include "Archivio.h"
#include "Connessione.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <atomic>

namespace numerillo {

QString percorsoElenchi() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/classi.json");
}

EsitoServer<ElenchiPc> scaricaElenchi(const QString &conninfo) {
    // Qt finds connections by name, so each fetch takes a fresh one: the first is
    // numerillo-elenchi-1, the next numerillo-elenchi-2. The counter is atomic because calls may
    // come from different threads.
    static std::atomic_int contatore{0};
    const QString nome = QStringLiteral("numerillo-elenchi-%1").arg(++contatore);
    if (conninfo.isEmpty())
        return Fallito{ErroreServer{}};
    if (const EsitoServer<void> aperto = apriServer(nome, conninfo); !aperto)
        return Fallito{aperto.errore()};
    std::optional<ElenchiPc> elenchi;
    ErroreServer errore;
    {
        // The inner block ends the life of db and q before removeDatabase() below: Qt warns about
        // a connection removed while a handle or query still uses it, and that query stops
        // working.
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        // A server before version 4 has no switch: nobody has Ripasso on there.
        const EsitoServer<bool> conRipasso = serverConRipasso(nome);
        if (!conRipasso)
            errore = conRipasso.errore();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (conRipasso &&
            q.exec(QStringLiteral("SELECT classe, nome_classe, bambino, nome_bambino, %1 "
                                  "FROM numerillo.elenchi_pc "
                                  "ORDER BY nome_classe, classe, nome_bambino, bambino")
                       .arg(*conRipasso ? QStringLiteral("ripasso") : QStringLiteral("false")))) {
            // Filled as soon as the query succeeds, so a PC with no classes gets an empty list,
            // while an unset optional means failure.
            elenchi.emplace();
            while (q.next()) {
                const QString classe = q.value(0).toString();
                // Rows come sorted by class name and then id, so a new id starts a new class, even
                // when two classes share a name. Rows (A, Anna), (A, Bruno), (B, null) give A with
                // two children and B with none.
                if (elenchi->isEmpty() || elenchi->constLast().id != classe)
                    elenchi->append({classe, q.value(1).toString(), {}});
                // A null child marks a class without children: the class itself stays in the list.
                if (!q.value(2).isNull())
                    elenchi->last().bambini.append(
                        {q.value(2).toString(), q.value(3).toString(), q.value(4).toBool()});
            }
        } else if (conRipasso) {
            errore = ErroreServer::di(q.lastError());
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    if (!elenchi)
        return Fallito{errore};
    return *elenchi;
}

bool salvaElenchi(const QString &percorso, const ElenchiPc &elenchi) {
    QJsonArray classi;
    for (const ClasseElenco &classe : elenchi) {
        QJsonArray bambini;
        for (const BambinoElenco &bambino : classe.bambini)
            bambini.append(QJsonObject{{QStringLiteral("id"), bambino.id},
                                       {QStringLiteral("nome"), bambino.nome},
                                       {QStringLiteral("ripasso"), bambino.ripasso}});
        classi.append(QJsonObject{{QStringLiteral("id"), classe.id},
                                  {QStringLiteral("nome"), classe.nome},
                                  {QStringLiteral("bambini"), bambini}});
    }
    // Children's names: the folder and the file for the user alone, also when this is the
    // first thing the program writes there.
    creaCartellaPrivata(QFileInfo(percorso).absolutePath());
    QSaveFile file(percorso);
    // Permissions are narrowed before any content is written. Returning here without commit()
    // leaves the previous copy as it was.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("classi"), classi}}).toJson());
    // commit() puts the new file in place of the old one, and returns false, keeping the old one,
    // if an earlier write failed.
    return file.commit();
}

ElenchiPc leggiElenchi(const QString &percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    ElenchiPc elenchi;
    // Text that is not valid JSON, or has no "classi" array, becomes an empty array here, so the
    // loop does not run.
    const QJsonArray classi =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("classi")).toArray();
    for (const QJsonValue &c : classi) {
        const QJsonObject classe = c.toObject();
        ClasseElenco letta{classe.value(QStringLiteral("id")).toString(),
                           classe.value(QStringLiteral("nome")).toString(),
                           {}};
        for (const QJsonValue &b : classe.value(QStringLiteral("bambini")).toArray()) {
            const QJsonObject bambino = b.toObject();
            // A copy kept before Ripasso has no switch: off.
            letta.bambini.append({bambino.value(QStringLiteral("id")).toString(),
                                  bambino.value(QStringLiteral("nome")).toString(),
                                  bambino.value(QStringLiteral("ripasso")).toBool(false)});
        }
        // An entry without an id, or one that is not an object, is dropped.
        if (!letta.id.isEmpty())
            elenchi.append(std::move(letta));
    }
    return elenchi;
}

ElenchiClassi::ElenchiClassi(const QString &conninfo, const QString &percorsoCopia, QObject *parent)
    : QObject(parent), conninfo_(conninfo), percorsoCopia_(percorsoCopia) {}

ElenchiClassi::~ElenchiClassi() {
    // Null until the first aggiorna(). The thread is a child of this object, and QObject's
    // destructor deletes it next, which must not happen while it runs.
    if (filo_ && filo_->wait())
        fine_.attendi();
}

ElenchiPc ElenchiClassi::copia() const {
    return leggiElenchi(percorsoCopia_);
}

void ElenchiClassi::aggiorna() {
    // A call during a fetch starts nothing: the pronti of the fetch under way answers both.
    if (filo_ && filo_->isRunning())
        return;
    // The thread left by an earlier fetch has ended by now; on the first call this deletes null,
    // which does nothing.
    delete filo_;
    const QString conninfo = conninfo_;
    const QString percorso = percorsoCopia_;
    filo_ = QThread::create([this, conninfo, percorso] {
        const EsitoServer<ElenchiPc> dalServer = scaricaElenchi(conninfo);
        if (dalServer)
            salvaElenchi(percorso, *dalServer);
        const ElenchiPc elenchi = dalServer ? *dalServer : leggiElenchi(percorso);
        // Queued to this object's thread; the destructor waits for this thread first.
        QMetaObject::invokeMethod(
            this, [this, elenchi, da = dalServer.riuscito()] { emit pronti(elenchi, da); },
            Qt::QueuedConnection);
    });
    filo_->setParent(this);
    fine_.segui(*filo_);
    filo_->start(QThread::LowPriority);
}

} // namespace numerillo
