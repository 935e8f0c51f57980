#include "RipassoBambini.h"

#include "Archivio.h"
#include "ArchivioAperto.h"
#include "ConnessioneSqlite.h"
#include "GestioneBambini.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>

#include <sqlite3.h>

namespace numerillo {

RipassoBambini::RipassoBambini(QString connessione, QString elenco)
    : connessione_(std::move(connessione)), elenco_(std::move(elenco)) {}

std::optional<bool> RipassoBambini::attivo(const QString &bambino) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    q.prepare(QStringLiteral("SELECT id IN (SELECT bambino FROM ripasso_bambini) FROM bambini "
                             "WHERE id = ?"));
    q.addBindValue(bambino);
    if (!q.exec()) {
        errore_ = q.lastError().text();
        return std::nullopt;
    }
    errore_.clear();
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt() == 1;
}

Risultato<void, ErroreBambini> RipassoBambini::imposta(const QString &bambino, bool attivo) {
    using Tipo = ErroreBambini::Tipo;
    const auto fallito = [](Tipo tipo, const QString &testo = {}) {
        ErroreBambini e;
        e.tipo = tipo;
        e.testo = testo;
        return Fallito{e};
    };
    const QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    TransazioneArchivio t(db);
    if (!t.iniziata()) {
        if (t.errore() == ArchivioSpostato)
            return fallito(Tipo::ArchivioSpostato);
        ErroreBambini e;
        e.tipo = Tipo::Bloccato;
        e.codiceSqlite = t.errore();
        return Fallito{e};
    }
    if (!this->attivo(bambino))
        return errore_.isEmpty() ? fallito(Tipo::NonCePiu) : fallito(Tipo::Driver, errore_);
    {
        QSqlQuery q(db);
        q.prepare(attivo
                      ? QStringLiteral("INSERT OR IGNORE INTO ripasso_bambini (bambino) VALUES (?)")
                      : QStringLiteral("DELETE FROM ripasso_bambini WHERE bambino = ?"));
        q.addBindValue(bambino);
        if (!q.exec())
            return fallito(Tipo::Driver, q.lastError().text());
    }
    if (!t.conferma())
        return fallito(Tipo::Driver, db.lastError().text());
    if (!GestioneBambini(connessione_, elenco_).aggiornaElenco()) {
        ErroreBambini e;
        e.tipo = Tipo::ElencoNonScritto;
        e.elenco = elenco_;
        return Fallito{e};
    }
    return {};
}

std::vector<Prova> RipassoBambini::prove(const QString &bambino) const {
    std::vector<Prova> prove;
    // Years of play are tens of thousands of first tries, read at start-up before the
    // window shows: straight from SQLite's own statement, a few milliseconds, where a
    // QSqlQuery spends more on its values than SQLite on the rows. Qt's driver is built on
    // the system's SQLite, whose connection handle it hands out.
    const QSqlDatabase db = QSqlDatabase::database(connessione_, false);
    const QVariant maniglia = db.driver() ? db.driver()->handle() : QVariant();
    sqlite3 *const conn = maniglia.isValid() && qstrcmp(maniglia.typeName(), "sqlite3*") == 0
                              ? *static_cast<sqlite3 *const *>(maniglia.constData())
                              : nullptr;
    if (!conn)
        return prove;
    // From the index `gocce_ripasso` alone, in its order. The tile's own product is its
    // table and value: the factor is the value / the table; a row that names no product
    // is left out.
    static constexpr char Sql[] =
        "SELECT quando_ms, tabella, valore, esatta FROM gocce INDEXED BY gocce_ripasso "
        "WHERE bambino = ?1 AND prima = 1 ORDER BY quando_ms";
    sqlite3_stmt *stmt = nullptr;
    const QByteArray id = bambino.toUtf8();
    int rc = sqlite3_prepare_v2(conn, Sql, -1, &stmt, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> chiudi(stmt, sqlite3_finalize);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(stmt, 1, id.constData(), int(id.size()), SQLITE_STATIC);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW)
            break;
        if (const std::optional<Prodotto> p =
                prodottoDi(sqlite3_column_int(stmt, 1), sqlite3_column_int(stmt, 2)))
            prove.push_back({*p, sqlite3_column_int64(stmt, 0), sqlite3_column_int(stmt, 3) != 0});
    }
    if (rc == SQLITE_DONE) {
        errore_.clear();
    } else {
        errore_ = QString::fromUtf8(sqlite3_errmsg(conn));
        prove.clear();
    }
    return prove;
}

QList<int> dovutiOggi(std::vector<Prova> prove, const QDateTime &adesso) {
    MemoriaProdotti memoria;
    memoria.carica(std::move(prove));
    const qint64 fineGiorno =
        QDateTime(adesso.date().addDays(1), QTime(0, 0), adesso.timeZone()).toMSecsSinceEpoch() - 1;
    QList<int> dovuti;
    for (const int i : memoria.quali(fineGiorno))
        dovuti << i;
    return dovuti;
}

std::unique_ptr<MemoriaProdotti> caricaMemoria(const QString &percorsoArchivio,
                                               const QString &bambino) {
    const ConnessioneSqlite connessione(QStringLiteral("ripasso-") +
                                        QUuid::createUuid().toString());
    // As the grown-ups' view opens it: the recorder, about to open the same file, is the
    // one that migrates or sets aside.
    OpzioniArchivio opzioni;
    opzioni.accesso = AccessoArchivio::Gestione;
    if (!apriArchivio(percorsoArchivio, connessione.nome(), opzioni).pronto())
        return nullptr;
    auto memoria = std::make_unique<MemoriaProdotti>();
    memoria->carica(RipassoBambini(connessione.nome(), {}).prove(bambino));
    return memoria;
}

} // namespace numerillo
