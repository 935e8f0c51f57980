/*
 * Adds, renames and removes the children kept in the store, and sees that a default child exists.
 * Each change runs in one TransazioneArchivio: checks first, then the statements, then conferma,
 * and a return before conferma leaves the change unconfirmed. Only after a confirmed change to the
 * named children is the list file written again from the store, so a failure there gives a warning
 * and does not turn the change into a failure.
 */
#include "GestioneBambini.h"

#include "ArchivioAperto.h"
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
    // Leaving out one id lets a child keep its own name or change only its capitals: "anna" can
    // become "Anna" while no other child has that name. For a new child the id is empty.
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

// `esiste` is false for an unknown id and also when the read fails; the callers then refuse the
// change in either case. They must test it after a false result, which alone does not mean that
// the child is there.
bool ePredefinito(QSqlDatabase &db, const QString &id, bool &esiste) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT predefinito FROM bambini WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    esiste = q.exec() && q.next();
    return esiste && q.value(0).toInt() == 1;
}

} // namespace

// Only the connection's name is kept, and each method looks it up again without opening it, so it
// must already be open in the calling thread.
GestioneBambini::GestioneBambini(QString connessione, QString elenco)
    : connessione_(std::move(connessione)), elenco_(std::move(elenco)) {}

namespace {

// The default child's id, adding "Senza nome" when the store has none yet: inside the
// caller's write transaction, so that two windows (or a window and a game) make one.
std::optional<QString> predefinitoIn(QSqlDatabase &db) {
    // The oldest default child is taken, with the id to settle a tie, so repeated calls agree on
    // the same one even if there were several.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT id FROM bambini WHERE predefinito = 1 "
                               "ORDER BY creato_ms, id LIMIT 1")))
        return std::nullopt;
    if (q.next())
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

// Why a change could not begin: the file set aside under the window, or SQLite's reason.
QString nonIniziata(const TransazioneArchivio &t, const QSqlDatabase &db) {
    // This case has a text of its own because trying again in the same window would not help: the
    // window has to be reopened. For the rest, Qt's error text is preferred, and the bare SQLite
    // code is used when Qt has none.
    if (t.errore() == ArchivioSpostato)
        return testoArchivioSpostato();
    return QStringLiteral("Non riesco a modificare l'archivio: %1")
        .arg(db.lastError().isValid() ? db.lastError().text()
                                      : QStringLiteral("errore SQLite %1").arg(t.errore()));
}

} // namespace

QString testoArchivioSpostato() {
    return QStringLiteral("L'archivio dei progressi è stato messo da parte da una partita "
                          "mentre questa finestra era aperta: chiudi i Progressi e riaprili.");
}

// May write to the store, since the child is added when missing; the id is returned only once that
// is confirmed. The list file needs no update because it leaves the default child out.
std::optional<QString> GestioneBambini::predefinito() {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return std::nullopt;
    const std::optional<QString> id = predefinitoIn(db);
    if (!id || !t.conferma())
        return std::nullopt;
    return id;
}

EsitoBambini GestioneBambini::aggiungi(const QString &nome) {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    // Trims the ends and folds inner spaces, so "  Anna   Maria " is stored as "Anna Maria". A
    // name of spaces alone becomes empty and is refused by controllaNome.
    const QString pulito = nome.simplified();
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return fallito(nonIniziata(t, db));
    // Checked inside the transaction, so that no other writer can add the same name between the
    // check and the INSERT.
    if (const QString motivo = controllaNome(db, pulito, QStringLiteral("")); !motivo.isEmpty())
        return fallito(motivo);
    // Named children come after the default one.
    if (!predefinitoIn(db))
        return fallito(QStringLiteral("Non riesco ad aggiungere %1.").arg(pulito));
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
    // Releases the statement so that it is no longer active when the transaction is confirmed.
    q.finish();
    if (!t.conferma())
        return fallito(
            QStringLiteral("Non riesco ad aggiungere %1: %2").arg(pulito, db.lastError().text()));
    esito.riuscito = true;
    esito.righe = 1;
    // Has to follow conferma: written earlier, the file could name a child that the store then did
    // not keep.
    avvisaElenco(esito);
    return esito;
}

EsitoBambini GestioneBambini::rinomina(const QString &id, const QString &nome) {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return fallito(nonIniziata(t, db));
    bool esiste = false;
    // The default child is refused before the name is looked at, so the person is told the real
    // obstacle and not a complaint about the spelling.
    if (ePredefinito(db, id, esiste))
        return fallito(QStringLiteral("Il bambino «Senza nome» tiene i giochi fatti senza "
                                      "scegliere un nome: il suo nome non cambia."));
    if (!esiste)
        return fallito(QStringLiteral("Questo bambino non c'è più nell'archivio."));
    const QString pulito = nome.simplified();
    // The child's own id is passed so that its present name does not count as taken.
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
    esito.righe = q.numRowsAffected();
    q.finish();
    if (!t.conferma())
        return fallito(
            QStringLiteral("Non riesco a cambiare il nome: %1").arg(db.lastError().text()));
    esito.riuscito = true;
    esito.id = id;
    avvisaElenco(esito);
    return esito;
}

// Removes the child with its drops, finished tables and sessions in one transaction; the first
// statement to fail ends the method before conferma.
EsitoBambini GestioneBambini::rimuovi(const QString &id) {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return fallito(nonIniziata(t, db));
    bool esiste = false;
    if (ePredefinito(db, id, esiste))
        return fallito(QStringLiteral("Il bambino «Senza nome» tiene i giochi fatti senza "
                                      "scegliere un nome e non si può togliere."));
    if (!esiste)
        return fallito(QStringLiteral("Questo bambino non c'è più nell'archivio."));
    // The children's rows first, so that each count is what this child had.
    static const char *const Istruzioni[] = {
        "DELETE FROM gocce WHERE bambino = :id", "DELETE FROM tabelle_finite WHERE bambino = :id",
        "DELETE FROM sessioni WHERE bambino = :id", "DELETE FROM bambini WHERE id = :id"};
    EsitoBambini esito;
    esito.id = id;
    // The same :id is bound in all four statements, and each query ends with its round, so none is
    // still active at conferma.
    for (const char *istruzione : Istruzioni) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(istruzione));
        q.bindValue(QStringLiteral(":id"), id);
        if (!q.exec())
            return fallito(QStringLiteral("Non riesco a togliere il bambino; "
                                          "l'archivio è rimasto com'era. %1")
                               .arg(q.lastError().text()));
        // The sum includes the child's own row: 120 drops, 6 tables and 3 sessions give 130.
        esito.righe += q.numRowsAffected();
    }
    if (!t.conferma())
        return fallito(QStringLiteral("Non riesco a togliere il bambino; "
                                      "l'archivio è rimasto com'era. %1")
                           .arg(db.lastError().text()));
    esito.riuscito = true;
    avvisaElenco(esito);
    return esito;
}

// Writes the whole list from what the store holds now instead of patching in one change, so
// calling it again also makes up for an earlier failed write.
bool GestioneBambini::aggiornaElenco() {
    return scriviElencoDaArchivio(connessione_, elenco_);
}

// Sets only `avviso`: `riuscito` stays true, because the change is already in the store.
void GestioneBambini::avvisaElenco(EsitoBambini &esito) {
    if (!aggiornaElenco())
        esito.avviso = testoElencoNonScritto(elenco_);
}

QString testoElencoNonScritto(const QString &elenco) {
    return QStringLiteral("Fatto, ma non riesco a scrivere %1: il gioco non lo vedrà in «Chi "
                          "gioca?» finché non si riesce a scriverlo.")
        .arg(elenco);
}

} // namespace numerillo
