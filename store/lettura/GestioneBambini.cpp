#include "GestioneBambini.h"

#include "ElencoBambini.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <utility>

namespace numerillo {

namespace {

// A name fits on a big button of the "Chi gioca?" window.
constexpr qsizetype NomeMassimo = 40;

EsitoBambini fallito(const QString &errore) {
    EsitoBambini e;
    e.errore = errore;
    return e;
}

// The reason a name cannot be used, or empty.
QString controllaNome(QSqlDatabase &db, const QString &nome, const QString &tranneId) {
    if (nome.isEmpty())
        return QStringLiteral("Scrivi un nome.");
    if (nome.size() > NomeMassimo)
        return QStringLiteral("Il nome è troppo lungo: al massimo %1 lettere.").arg(NomeMassimo);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM bambini WHERE nome = :nome COLLATE NOCASE "
                             "AND id <> :id"));
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":id"), tranneId); // never null: NULL would match nothing
    if (!q.exec() || !q.next())
        return QStringLiteral("Non riesco a leggere l'archivio: %1").arg(q.lastError().text());
    if (q.value(0).toInt() > 0)
        return QStringLiteral("C'è già un bambino di nome «%1».").arg(nome);
    return {};
}

bool ePredefinito(QSqlDatabase &db, const QString &id, bool &esiste) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT predefinito FROM bambini WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    esiste = q.exec() && q.next();
    return esiste && q.value(0).toInt() == 1;
}

} // namespace

GestioneBambini::GestioneBambini(QString connessione, QString elenco)
    : connessione_(std::move(connessione)), elenco_(std::move(elenco)) {}

std::optional<QString> GestioneBambini::predefinito() {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT id FROM bambini WHERE predefinito = 1 LIMIT 1")) && q.next())
        return q.value(0).toString();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    q.prepare(QStringLiteral("INSERT INTO bambini (id, nome, creato_ms, predefinito) "
                             "VALUES (:id, 'Senza nome', :ora, 1)"));
    q.bindValue(QStringLiteral(":id"), id);
    q.bindValue(QStringLiteral(":ora"), QDateTime::currentMSecsSinceEpoch());
    if (!q.exec())
        return std::nullopt;
    return id;
}

EsitoBambini GestioneBambini::aggiungi(const QString &nome) {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    const QString pulito = nome.simplified();
    if (const QString motivo = controllaNome(db, pulito, QStringLiteral("")); !motivo.isEmpty())
        return fallito(motivo);
    predefinito(); // named children come after the default one
    EsitoBambini esito;
    esito.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO bambini (id, nome, creato_ms, predefinito) "
                             "VALUES (:id, :nome, :ora, 0)"));
    q.bindValue(QStringLiteral(":id"), esito.id);
    q.bindValue(QStringLiteral(":nome"), pulito);
    q.bindValue(QStringLiteral(":ora"), QDateTime::currentMSecsSinceEpoch());
    if (!q.exec())
        return fallito(
            QStringLiteral("Non riesco ad aggiungere %1: %2").arg(pulito, q.lastError().text()));
    esito.riuscito = true;
    esito.righe = 1;
    aggiornaElenco();
    return esito;
}

EsitoBambini GestioneBambini::rinomina(const QString &id, const QString &nome) {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    bool esiste = false;
    if (ePredefinito(db, id, esiste))
        return fallito(QStringLiteral("Il bambino «Senza nome» tiene i giochi fatti senza "
                                      "scegliere un nome: il suo nome non cambia."));
    if (!esiste)
        return fallito(QStringLiteral("Questo bambino non c'è più nell'archivio."));
    const QString pulito = nome.simplified();
    if (const QString motivo = controllaNome(db, pulito, id); !motivo.isEmpty())
        return fallito(motivo);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE bambini SET nome = :nome WHERE id = :id"));
    q.bindValue(QStringLiteral(":nome"), pulito);
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return fallito(
            QStringLiteral("Non riesco a cambiare il nome: %1").arg(q.lastError().text()));
    EsitoBambini esito;
    esito.riuscito = true;
    esito.id = id;
    esito.righe = q.numRowsAffected();
    aggiornaElenco();
    return esito;
}

EsitoBambini GestioneBambini::rimuovi(const QString &id) {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    bool esiste = false;
    if (ePredefinito(db, id, esiste))
        return fallito(QStringLiteral("Il bambino «Senza nome» tiene i giochi fatti senza "
                                      "scegliere un nome e non si può togliere."));
    if (!esiste)
        return fallito(QStringLiteral("Questo bambino non c'è più nell'archivio."));
    if (!db.transaction())
        return fallito(
            QStringLiteral("Non riesco a modificare l'archivio: %1").arg(db.lastError().text()));
    // The children's rows first, so that each count is what this child had.
    static const char *const Istruzioni[] = {
        "DELETE FROM gocce WHERE bambino = :id", "DELETE FROM tabelle_finite WHERE bambino = :id",
        "DELETE FROM sessioni WHERE bambino = :id", "DELETE FROM bambini WHERE id = :id"};
    EsitoBambini esito;
    esito.id = id;
    for (const char *istruzione : Istruzioni) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(istruzione));
        q.bindValue(QStringLiteral(":id"), id);
        if (!q.exec()) {
            const QString errore = q.lastError().text();
            db.rollback();
            return fallito(QStringLiteral("Non riesco a togliere il bambino; "
                                          "l'archivio è rimasto com'era. %1")
                               .arg(errore));
        }
        esito.righe += q.numRowsAffected();
    }
    if (!db.commit()) {
        const QString errore = db.lastError().text();
        db.rollback();
        return fallito(QStringLiteral("Non riesco a togliere il bambino; "
                                      "l'archivio è rimasto com'era. %1")
                           .arg(errore));
    }
    esito.riuscito = true;
    aggiornaElenco();
    return esito;
}

bool GestioneBambini::aggiornaElenco() {
    return scriviElencoDaArchivio(connessione_, elenco_);
}

} // namespace numerillo
