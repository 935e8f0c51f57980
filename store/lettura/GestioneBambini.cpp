/*
 * Adds, renames and removes the children of the store, and keeps the list file in step. Each
 * change opens a TransazioneArchivio, makes its checks inside it, writes, and counts as done only
 * once conferma() succeeds; checking inside the transaction keeps the answer true until the write.
 * The list file is written from the store after that, so it never holds a change that was not
 * kept. Expected refusals and database errors both come back as an EsitoBambini carrying an
 * ErroreBambini.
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

using Tipo = ErroreBambini::Tipo;

EsitoBambini fallito(const ErroreBambini &errore) {
    EsitoBambini e;
    e.errore = errore;
    return e;
}

EsitoBambini fallito(Tipo tipo, const QString &testo = {}, const QString &nome = {}) {
    ErroreBambini e;
    e.tipo = tipo;
    e.testo = testo;
    e.nome = nome;
    return fallito(e);
}

// The reason a name cannot be used, or Nessuno.
ErroreBambini controllaNome(QSqlDatabase &db, const QString &nome, const QString &tranneId) {
    ErroreBambini e;
    e.nome = nome;
    if (nome.isEmpty()) {
        e.tipo = Tipo::NomeVuoto;
        return e;
    }
    // Counted in UTF-16 units, after the callers have tidied the spaces: 40 pass, 41 do not.
    if (nome.size() > NomeMassimo) {
        e.tipo = Tipo::NomeLungo;
        e.massimo = int(NomeMassimo);
        return e;
    }
    QSqlQuery q(db);
    // NOCASE makes "anna" and "Anna" the same name, but SQLite folds only the ASCII letters, so
    // "È" and "è" stay different. Leaving out the child's own id lets a rename change just the
    // capitals.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM bambini WHERE nome = :nome COLLATE NOCASE "
                             "AND id <> :id"));
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":id"), tranneId); // never null: NULL would match nothing
    // A failed read gets a reason of its own, so that it is never taken for a free name.
    if (!q.exec() || !q.next()) {
        e.tipo = Tipo::LetturaNomi;
        e.testo = q.lastError().text();
    } else if (q.value(0).toInt() > 0) {
        e.tipo = Tipo::NomeDoppio;
    }
    return e;
}

// True only for a row that exists and is the default child. `esiste` is false both when there is
// no row and when the read fails, so callers test the result first and `esiste` after it.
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

namespace {

// The default child's id, adding "Senza nome" when the store has none yet: inside the
// caller's write transaction, so that two windows (or a window and a game) make one.
std::optional<QString> predefinitoIn(QSqlDatabase &db) {
    QSqlQuery q(db);
    // Should more than one row be marked as default, the oldest is taken, and the id settles a
    // tie, so every call picks the same child.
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
ErroreBambini nonIniziata(const TransazioneArchivio &t, const QSqlDatabase &db) {
    ErroreBambini e;
    if (t.errore() == ArchivioSpostato) {
        e.tipo = Tipo::ArchivioSpostato;
        return e;
    }
    e.tipo = Tipo::NonIniziata;
    // The driver may have no error to tell; the text then stays as it was and the code alone
    // carries the reason.
    if (db.lastError().isValid())
        e.testo = db.lastError().text();
    e.codiceSqlite = t.errore();
    return e;
}

} // namespace

// Looks the default child up inside a transaction because it may have to add it. The id is handed
// out only after the commit, so that nobody records under a child that was not kept. The list file
// is left alone, since the default child is not in it.
std::optional<QString> GestioneBambini::predefinito() {
    // The false means the connection is not opened here: it must already be open, and belong to
    // the calling thread.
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
    // "  Anna   Maria " becomes "Anna Maria", and a name of spaces alone becomes empty and is
    // refused as NomeVuoto. The check and the insert both use this form.
    const QString pulito = nome.simplified();
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return fallito(nonIniziata(t, db));
    if (const ErroreBambini motivo = controllaNome(db, pulito, QStringLiteral(""));
        motivo.tipo != Tipo::Nessuno)
        return fallito(motivo);
    // Named children come after the default one.
    if (!predefinitoIn(db))
        return fallito(Tipo::Aggiunta, {}, pulito);
    EsitoBambini esito;
    esito.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO bambini (id, nome, creato_ms, predefinito) "
                             "VALUES (:id, :nome, :ora, 0)"));
    q.bindValue(QStringLiteral(":id"), esito.id);
    q.bindValue(QStringLiteral(":nome"), pulito);
    q.bindValue(QStringLiteral(":ora"), QDateTime::currentMSecsSinceEpoch());
    if (!q.exec())
        return fallito(Tipo::Aggiunta, q.lastError().text(), pulito);
    // Ends the statement before the commit, which SQLite refuses while a write is still pending.
    q.finish();
    if (!t.conferma())
        return fallito(Tipo::Aggiunta, db.lastError().text(), pulito);
    esito.riuscito = true;
    esito.righe = 1;
    avvisaElenco(esito);
    return esito;
}

EsitoBambini GestioneBambini::rinomina(const QString &id, const QString &nome) {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return fallito(nonIniziata(t, db));
    bool esiste = false;
    // Comes before the name check, so that the default child or one already removed is reported as
    // such, whatever name was typed.
    if (ePredefinito(db, id, esiste))
        return fallito(Tipo::SenzaNomeRinomina);
    if (!esiste)
        return fallito(Tipo::NonCePiu);
    const QString pulito = nome.simplified();
    // Passing the child's own id keeps its present name from counting as a duplicate.
    if (const ErroreBambini motivo = controllaNome(db, pulito, id); motivo.tipo != Tipo::Nessuno)
        return fallito(motivo);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE bambini SET nome = :nome WHERE id = :id"));
    q.bindValue(QStringLiteral(":nome"), pulito);
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return fallito(Tipo::Rinomina, q.lastError().text());
    EsitoBambini esito;
    // Read before finish(), after which the query is no longer active and Qt gives -1.
    esito.righe = q.numRowsAffected();
    q.finish();
    if (!t.conferma())
        return fallito(Tipo::Rinomina, db.lastError().text());
    esito.riuscito = true;
    esito.id = id;
    avvisaElenco(esito);
    return esito;
}

EsitoBambini GestioneBambini::rimuovi(const QString &id) {
    QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return fallito(nonIniziata(t, db));
    bool esiste = false;
    if (ePredefinito(db, id, esiste))
        return fallito(Tipo::SenzaNomeRimozione);
    if (!esiste)
        return fallito(Tipo::NonCePiu);
    // The children's rows first, so that each count is what this child had.
    static const char *const Istruzioni[] = {
        "DELETE FROM gocce WHERE bambino = :id", "DELETE FROM tabelle_finite WHERE bambino = :id",
        "DELETE FROM sessioni WHERE bambino = :id", "DELETE FROM bambini WHERE id = :id"};
    EsitoBambini esito;
    esito.id = id;
    // Each query is destroyed at the end of its turn, so none is still open at the commit. The
    // counts add up over the four tables: 30 drops, 3 finished tables, 2 sessions and the child
    // itself make 36.
    for (const char *istruzione : Istruzioni) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(istruzione));
        q.bindValue(QStringLiteral(":id"), id);
        if (!q.exec())
            return fallito(Tipo::Rimozione, q.lastError().text());
        esito.righe += q.numRowsAffected();
    }
    if (!t.conferma())
        return fallito(Tipo::Rimozione, db.lastError().text());
    esito.riuscito = true;
    avvisaElenco(esito);
    return esito;
}

bool GestioneBambini::aggiornaElenco() {
    return scriviElencoDaArchivio(connessione_, elenco_);
}

// Runs after the commit, so a list that cannot be written does not undo the change or turn it into
// a failure: the outcome keeps `riuscito` and only gains the flag and the path.
void GestioneBambini::avvisaElenco(EsitoBambini &esito) {
    if (!aggiornaElenco()) {
        esito.elencoNonScritto = true;
        esito.elenco = elenco_;
    }
}

} // namespace numerillo
