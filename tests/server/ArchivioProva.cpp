/*
 * Opens a real SQLite store with its outbox and writes rows into it: children, sessions, drops and
 * finished tables, each stamped with the current time. A caller runs archivioV2 first, then passes
 * the database of that connection to the other functions. The ids link the rows: a child's id goes
 * into its session, and both ids go into the drops and tables. The inserting functions return the
 * new row's id, or an empty string when the SQL fails.
 */
#include "ArchivioProva.h"

#include "Archivio.h"
#include "CodaInvio.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// The store's schema is a resource of a static library: linked in only when named.
static void caricaSchemi() {
    // Must stay outside any namespace: the macro declares the resource's initialiser in the
    // enclosing scope, and inside a namespace the link would fail.
    Q_INIT_RESOURCE(store);
}

namespace numerillo::prova {

// True only when both the store and its outbox are ready; `errore` may be null and is written only
// on failure.
bool archivioV2(const QString &percorso, const QString &connessione, QString *errore) {
    caricaSchemi();
    const StatoArchivio stato = apriArchivio(percorso, connessione);
    if (!stato.pronto()) {
        if (errore)
            *errore = QStringLiteral("the store at %1 did not open (kind %2, case %3, SQLite %4)")
                          .arg(stato.percorso)
                          .arg(int(stato.tipo))
                          .arg(int(stato.caso))
                          .arg(stato.codiceSqlite);
        return false;
    }
    const EsitoInvio<void> coda = accendiCoda(QSqlDatabase::database(connessione), adessoMs());
    if (!coda && errore)
        *errore = QStringLiteral("no outbox (kind %1): %2")
                      .arg(int(coda.errore().tipo))
                      .arg(coda.errore().testo);
    return coda.riuscito();
}

QString nuovoId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

qint64 adessoMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

namespace {

// Values bind by position, so their order must follow the question marks in the SQL.
bool esegui(QSqlDatabase &db, const QString &sql, const QVariantList &valori) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    return q.exec();
}

} // namespace

QString registraBambino(QSqlDatabase &db, const QString &nome, const QString &id) {
    return esegui(db, QStringLiteral("INSERT INTO bambini (id, nome, creato_ms) VALUES (?, ?, ?)"),
                  {id, nome, adessoMs()})
               ? id
               : QString();
}

QString registraSessione(QSqlDatabase &db, const QString &bambino) {
    const QString id = nuovoId();
    return esegui(db,
                  QStringLiteral("INSERT INTO sessioni (id, bambino, inizio_ms) VALUES (?, ?, ?)"),
                  {id, bambino, adessoMs()})
               ? id
               : QString();
}

// Also true when no session has this id: an UPDATE that matches no row still succeeds.
bool chiudiSessione(QSqlDatabase &db, const QString &sessione) {
    return esegui(db, QStringLiteral("UPDATE sessioni SET fine_ms = ? WHERE id = ?"),
                  {adessoMs(), sessione});
}

QString registraGoccia(QSqlDatabase &db, const QString &sessione, const QString &bambino,
                       int tabella, int fattore, bool esatta) {
    const QString id = nuovoId();
    // A wrong drop takes the next factor's product, wrapping after 10: for 7x8 it stores 63, for
    // 7x10 it stores 0.
    const int valore = tabella * (esatta ? fattore : (fattore + 1) % 11);
    return esegui(db,
                  QStringLiteral("INSERT INTO gocce (id, sessione, bambino, quando_ms, tabella, "
                                 "fattore, valore, esatta, mezzo, durata_ms, prima) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'mouse', 850, 1)"),
                  {id, sessione, bambino, adessoMs(), tabella, fattore, valore, esatta ? 1 : 0})
               ? id
               : QString();
}

QString registraTabellaFinita(QSqlDatabase &db, const QString &sessione, const QString &bambino,
                              int tabella) {
    const QString id = nuovoId();
    // The fixed figures agree with each other: 12 attempts less 1 error give 11 exact, and 11/12
    // rounds to 92 hundredths.
    return esegui(db,
                  QStringLiteral("INSERT INTO tabelle_finite (id, sessione, bambino, quando_ms, "
                                 "tabella, tentativi, errori, esatti, decimi, durata_ms) "
                                 "VALUES (?, ?, ?, ?, ?, 12, 1, 11, 92, 40000)"),
                  {id, sessione, bambino, adessoMs(), tabella})
               ? id
               : QString();
}

QString registraRipassoFinito(QSqlDatabase &db, const QString &sessione, const QString &bambino,
                              int tabella) {
    // Both rows share one id and are written together or not at all. Call this outside a
    // transaction: SQLite does not nest them, and the commit below would end the caller's.
    db.transaction();
    const QString id = registraTabellaFinita(db, sessione, bambino, tabella);
    if (id.isEmpty() ||
        !esegui(db, QStringLiteral("INSERT INTO ripassi_finiti (id) VALUES (?)"), {id})) {
        db.rollback();
        return {};
    }
    return db.commit() ? id : QString();
}

// Returns -1 when the query fails, so that 0 can only mean an empty outbox.
int inCoda(QSqlDatabase &db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM da_inviare")) && q.next()
               ? q.value(0).toInt()
               : -1;
}

} // namespace numerillo::prova
