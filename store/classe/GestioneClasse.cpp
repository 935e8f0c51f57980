/*
 * Turns a teacher's change into SQL on an already opened connection and reports the outcome as an
 * EsitoClasse. Creating and renaming run the same steps in order: clean the name, ask whether the
 * server has the reading functions, count the names that clash, then write. Removing a child and
 * setting Ripasso take no name, so they go straight to a server function and look at the SQLSTATE
 * when it fails. A refusal by the server, or a change that reaches no row, becomes NonTua; other
 * query failures become Server, after which LavoroClasse drops the connection.
 */
#include "GestioneClasse.h"

#include "Connessione.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

namespace numerillo {

namespace {

using Problema = EsitoClasse::Problema;

// SQLSTATE of a function's "not yours" (insufficient_privilege).
const QString NonPermesso = QStringLiteral("42501");

using Caso = EsitoClasse::Caso;

// `problema` and `caso` are set together because riuscito() looks at `problema` alone, while
// `caso` picks the words shown to the teacher.
EsitoClasse esito(Problema problema, Caso caso, const QString &dettagli = {}) {
    EsitoClasse e;
    e.problema = problema;
    e.caso = caso;
    e.dettagli = dettagli;
    return e;
}

// Carries the cleaned name, not the typed one, so the message shows the form that was compared.
EsitoClasse nomePreso(Caso caso, const QString &nome) {
    EsitoClasse e = esito(Problema::Nome, caso);
    e.nome = nome;
    return e;
}

// `dettagli` stays empty when the server answered normally but changed nothing; it is filled only
// when the refusal came as an SQL error.
EsitoClasse nonTua(const QString &dettagli = {}) {
    return esito(Problema::NonTua, Caso::NonTua, dettagli);
}

// Why the query failed, for the teacher.
EsitoClasse fallito(const QSqlQuery &q) {
    // Must run before `q` is prepared again, since the error is kept in the query. A 42501 is kept
    // apart from the other failures because the connection still works then: LavoroClasse closes
    // it only on Problema::Server.
    const QSqlError e = q.lastError();
    if (e.nativeErrorCode() == NonPermesso)
        return nonTua(e.text());
    return esito(Problema::Server, Caso::NonRisponde, e.text());
}

// Prepares `sql`, binds the values by name and runs it.
bool esegui(QSqlQuery &q, const QString &sql,
            std::initializer_list<std::pair<const char *, QString>> valori) {
    // Set before the query runs, as Qt requires; results are then read only onwards, which suits
    // callers that take at most one row.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    // The names include the colon, as in ":nome". The list's array belongs to the caller's
    // expression, so the values are used here and must not be kept for later.
    for (const auto &[nome, valore] : valori)
        q.bindValue(QString::fromLatin1(nome), valore);
    return q.exec();
}

// The name as it is kept (spaces at the ends dropped, runs of them made one), or the
// reason it cannot be.
std::pair<QString, Caso> pulisci(const QString &nome) {
    // "  Anna   Maria " becomes "Anna Maria", and that form is both compared and stored. A name of
    // spaces alone ends up empty and is refused.
    const QString pulito = nome.simplified();
    if (pulito.isEmpty())
        return {{}, Caso::NomeVuoto};
    // Measured after cleaning, in UTF-16 units: 40 pass, 41 are refused, and a character outside
    // the basic plane counts as two.
    if (pulito.size() > NomeMassimoServer)
        return {{}, Caso::NomeLungo};
    return {pulito, Caso::Nessuno};
}

using Valori = std::initializer_list<std::pair<const char *, QString>>;

// The count `sql` finds the name taken: the teacher is told `gia`. Nothing when it is free.
std::optional<EsitoClasse> preso(QSqlQuery &q, const QString &sql, Valori valori,
                                 const EsitoClasse &gia) {
    if (!esegui(q, sql, valori) || !q.next())
        return fallito(q);
    // A count of 0 lets the caller go on to write; 1 or more stops it before anything is changed.
    if (q.value(0).toInt() > 0)
        return gia;
    return std::nullopt;
}

// A server function that makes a row and answers its id.
EsitoClasse crea(QSqlQuery &q, const QString &sql, Valori valori) {
    if (!esegui(q, sql, valori) || !q.next())
        return fallito(q);
    // A default EsitoClasse already means success, so only the id has to be filled in.
    EsitoClasse e;
    e.id = q.value(0).toString();
    return e;
}

// A server function that changes one row of the teacher's and answers whether it did.
EsitoClasse cambiaConFunzione(QSqlQuery &q, const QString &sql, Valori valori, const QString &id) {
    if (!esegui(q, sql, valori) || !q.next())
        return fallito(q);
    // A NULL answer also reads as false here, so it counts as a change not made.
    if (!q.value(0).toBool())
        return nonTua();
    EsitoClasse e;
    e.id = id;
    return e;
}

// Whether the server reads and renames through its owner's functions (version 6): its
// tables are then no teacher's to read or change. On a failure, none and `guasto` says why.
std::optional<bool> conFunzioni(const QString &connessione, EsitoClasse &guasto) {
    // Two questions are answered in turn: whether the server could be asked, then what it said.
    // Callers must test the optional before reading it, because a false inside it means an older
    // server, not a failure.
    const EsitoServer<bool> funzioni = serverConLetture(connessione);
    if (funzioni)
        return *funzioni;
    const QString errore = funzioni.errore().testo;
    // An empty driver text is replaced, so the teacher's message has some detail to show.
    guasto = esito(Problema::Server, Caso::NonRisponde,
                   errore.isEmpty() ? QStringLiteral("nessuna risposta") : errore);
    return std::nullopt;
}

// An update or delete of one row of the teacher's. Row-level security hides another
// teacher's rows: then no row is touched.
EsitoClasse cambia(QSqlQuery &q, const QString &sql, Valori valori, const QString &id) {
    if (!esegui(q, sql, valori))
        return fallito(q);
    // An id that is hidden or gone gives 0 rows, which is not an SQL error, so the count is the
    // only sign that nothing changed.
    if (q.numRowsAffected() != 1)
        return nonTua();
    EsitoClasse e;
    e.id = id;
    return e;
}

// The children of class :classe, as `b`, up to a WHERE clause the caller continues.
QString bambiniDellaClasse(bool funzioni) {
    // Both forms name the child `b`, use :classe and end inside a WHERE, so callers add " AND ..."
    // and bind the same values to either. `WHERE true` is there only to make that AND valid after
    // the function.
    return funzioni ? QStringLiteral("numerillo.bambini_della_classe(CAST(:classe AS uuid)) b "
                                     "WHERE true")
                    : QStringLiteral("numerillo.bambini b "
                                     "JOIN numerillo.iscritti i ON i.bambino = b.id "
                                     "WHERE i.classe = CAST(:classe AS uuid)");
}

} // namespace

// Keeps the connection's name, not the connection: each method looks it up again, on the thread
// that calls it.
GestioneClasse::GestioneClasse(QString connessione) : connessione_(std::move(connessione)) {}

EsitoClasse GestioneClasse::nuovaClasse(const QString &nome) const {
    const auto [pulito, motivo] = pulisci(nome);
    if (motivo != Caso::Nessuno)
        return esito(Problema::Nome, motivo);
    // `false` stops Qt from opening the connection here; opening it is left to whoever made it.
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    EsitoClasse guasto;
    const std::optional<bool> funzioni = conFunzioni(connessione_, guasto);
    if (!funzioni)
        return guasto;
    // Case is ignored: with "3A" present, "3a" is refused.
    if (auto no = preso(q,
                        QStringLiteral("SELECT count(*) FROM %1 WHERE lower(nome) = lower(:nome)")
                            .arg(*funzioni ? QStringLiteral("numerillo.classi_mie()")
                                           : QStringLiteral("numerillo.classi")),
                        {{":nome", pulito}}, nomePreso(Caso::ClasseDoppia, pulito)))
        return *no;
    return crea(q, QStringLiteral("SELECT numerillo.nuova_classe(CAST(:nome AS text))::text"),
                {{":nome", pulito}});
}

EsitoClasse GestioneClasse::nuovoBambino(const QString &classe, const QString &nome) const {
    const auto [pulito, motivo] = pulisci(nome);
    if (motivo != Caso::Nessuno)
        return esito(Problema::Nome, motivo);
    // The clash is sought only among the children of `classe`, so the same name in another class
    // is no obstacle.
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    EsitoClasse guasto;
    const std::optional<bool> funzioni = conFunzioni(connessione_, guasto);
    if (!funzioni)
        return guasto;
    if (auto no =
            preso(q,
                  QStringLiteral("SELECT count(*) FROM %1 AND lower(b.nome) = lower(:nome)")
                      .arg(bambiniDellaClasse(*funzioni)),
                  {{":classe", classe}, {":nome", pulito}}, nomePreso(Caso::BambinoDoppio, pulito)))
        return *no;
    return crea(q,
                QStringLiteral("SELECT numerillo.nuovo_bambino(CAST(:classe AS uuid), "
                               "CAST(:nome AS text))::text"),
                {{":classe", classe}, {":nome", pulito}});
}

EsitoClasse GestioneClasse::rinominaClasse(const QString &classe, const QString &nome) const {
    const auto [pulito, motivo] = pulisci(nome);
    if (motivo != Caso::Nessuno)
        return esito(Problema::Nome, motivo);
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    EsitoClasse guasto;
    const std::optional<bool> funzioni = conFunzioni(connessione_, guasto);
    if (!funzioni)
        return guasto;
    // The class itself is left out of the count, so "3a" can become "3A"; otherwise it would clash
    // with its own old name.
    if (auto no =
            preso(q,
                  QStringLiteral("SELECT count(*) FROM %1 "
                                 "WHERE lower(nome) = lower(:nome) "
                                 "AND id <> CAST(:classe AS uuid)")
                      .arg(*funzioni ? QStringLiteral("numerillo.classi_mie()")
                                     : QStringLiteral("numerillo.classi")),
                  {{":classe", classe}, {":nome", pulito}}, nomePreso(Caso::ClasseDoppia, pulito)))
        return *no;
    // Both branches give the same outcome: the function answers false, or the UPDATE touches no
    // row, and either becomes NonTua.
    if (*funzioni)
        return cambiaConFunzione(q,
                                 QStringLiteral("SELECT numerillo.rinomina_classe("
                                                "CAST(:classe AS uuid), CAST(:nome AS text))"),
                                 {{":classe", classe}, {":nome", pulito}}, classe);
    return cambia(q,
                  QStringLiteral("UPDATE numerillo.classi SET nome = :nome "
                                 "WHERE id = CAST(:classe AS uuid)"),
                  {{":classe", classe}, {":nome", pulito}}, classe);
}

// `classe` only bounds the search for a clash; the change itself goes by `bambino` alone.
EsitoClasse GestioneClasse::rinominaBambino(const QString &classe, const QString &bambino,
                                            const QString &nome) const {
    const auto [pulito, motivo] = pulisci(nome);
    if (motivo != Caso::Nessuno)
        return esito(Problema::Nome, motivo);
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    EsitoClasse guasto;
    const std::optional<bool> funzioni = conFunzioni(connessione_, guasto);
    if (!funzioni)
        return guasto;
    if (auto no = preso(q,
                        QStringLiteral("SELECT count(*) FROM %1 AND lower(b.nome) = lower(:nome) "
                                       "AND b.id <> CAST(:bambino AS uuid)")
                            .arg(bambiniDellaClasse(*funzioni)),
                        {{":classe", classe}, {":bambino", bambino}, {":nome", pulito}},
                        nomePreso(Caso::BambinoDoppio, pulito)))
        return *no;
    if (*funzioni)
        return cambiaConFunzione(q,
                                 QStringLiteral("SELECT numerillo.rinomina_bambino("
                                                "CAST(:bambino AS uuid), CAST(:nome AS text))"),
                                 {{":bambino", bambino}, {":nome", pulito}}, bambino);
    return cambia(q,
                  QStringLiteral("UPDATE numerillo.bambini SET nome = :nome "
                                 "WHERE id = CAST(:bambino AS uuid)"),
                  {{":bambino", bambino}, {":nome", pulito}}, bambino);
}

EsitoClasse GestioneClasse::togli(const QString &classe, const QString &bambino) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // The function is tried first and its absence noticed from the error, without asking for the
    // version. A second statement can follow that error because LavoroClasse opens a transaction
    // only on servers with the reading functions; inside one, PostgreSQL would refuse everything
    // after the failure.
    if (esegui(q,
               QStringLiteral("SELECT numerillo.togli_dalla_classe(CAST(:classe AS uuid), "
                              "CAST(:bambino AS uuid))"),
               {{":classe", classe}, {":bambino", bambino}})) {
        if (!q.next() || !q.value(0).toBool())
            return nonTua();
        EsitoClasse e;
        e.id = bambino;
        return e;
    }
    // undefined_function: a server before version 5, where the teacher deletes the row.
    if (q.lastError().nativeErrorCode() != QLatin1String("42883"))
        return fallito(q);
    // `q` is prepared anew, which discards the failed call. The DELETE needs both ids, so the
    // child's places in other classes remain.
    return cambia(q,
                  QStringLiteral("DELETE FROM numerillo.iscritti "
                                 "WHERE classe = CAST(:classe AS uuid) "
                                 "AND bambino = CAST(:bambino AS uuid)"),
                  {{":classe", classe}, {":bambino", bambino}}, bambino);
}

EsitoClasse GestioneClasse::ripasso(const QString &bambino, bool attivo) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // The flag travels as the text "true" or "false", since the bound values are strings, and the
    // CAST makes it a boolean. The function's answer is not read: a refusal is recognised only
    // when it arrives as an error.
    if (esegui(q,
               QStringLiteral("SELECT numerillo.imposta_ripasso(CAST(:bambino AS uuid), "
                              "CAST(:attivo AS boolean))"),
               {{":bambino", bambino},
                {":attivo", attivo ? QStringLiteral("true") : QStringLiteral("false")}})) {
        EsitoClasse e;
        e.id = bambino;
        return e;
    }
    // undefined_function: a server before version 4.
    if (q.lastError().nativeErrorCode() == QLatin1String("42883"))
        return esito(Problema::Server, Caso::SenzaRipasso, q.lastError().text());
    return fallito(q);
}

} // namespace numerillo
