#include "RipassoBambini.h"

#include "Archivio.h"
#include "GestioneBambini.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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

bool RipassoBambini::imposta(const QString &bambino, bool attivo) {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!this->attivo(bambino)) {
        if (errore_.isEmpty())
            errore_ = QStringLiteral("Questo bambino non c'è più nell'archivio.");
        return false;
    }
    q.prepare(attivo ? QStringLiteral("INSERT OR IGNORE INTO ripasso_bambini (bambino) VALUES (?)")
                     : QStringLiteral("DELETE FROM ripasso_bambini WHERE bambino = ?"));
    q.addBindValue(bambino);
    if (!q.exec()) {
        errore_ = q.lastError().text();
        return false;
    }
    errore_.clear();
    return GestioneBambini(connessione_, elenco_).aggiornaElenco();
}

std::vector<Prova> RipassoBambini::prove(const QString &bambino) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    q.setForwardOnly(true);
    // The tile's own product is its table and value: the factor is the value / the table.
    // From the index `gocce_ripasso` alone, in its order: a few thousand drops a year.
    q.prepare(QStringLiteral("SELECT tabella, valore, quando_ms, esatta FROM gocce "
                             "INDEXED BY gocce_ripasso "
                             "WHERE bambino = ? AND prima = 1 ORDER BY quando_ms"));
    q.addBindValue(bambino);
    std::vector<Prova> prove;
    if (!q.exec()) {
        errore_ = q.lastError().text();
        return prove;
    }
    errore_.clear();
    while (q.next()) {
        const int tabella = q.value(0).toInt();
        const int valore = q.value(1).toInt();
        if (tabella < 1 || tabella > 10 || valore % tabella != 0 || valore / tabella > 10 ||
            valore < 0)
            continue;
        prove.push_back(
            {{tabella, valore / tabella}, q.value(2).toLongLong(), q.value(3).toBool()});
    }
    return prove;
}

std::unique_ptr<MemoriaProdotti> caricaMemoria(const QString &percorsoArchivio,
                                               const QString &bambino) {
    const QString connessione = QStringLiteral("ripasso-") + QUuid::createUuid().toString();
    std::unique_ptr<MemoriaProdotti> memoria;
    {
        // As the grown-ups' view opens it: the recorder, about to open the same file, is the
        // one that migrates or sets aside.
        OpzioniArchivio opzioni;
        opzioni.accesso = AccessoArchivio::Gestione;
        const StatoArchivio stato = apriArchivio(percorsoArchivio, connessione, opzioni);
        if (stato.pronto()) {
            memoria = std::make_unique<MemoriaProdotti>();
            memoria->carica(RipassoBambini(connessione, {}).prove(bambino));
        }
        QSqlDatabase::database(connessione, false).close();
    }
    QSqlDatabase::removeDatabase(connessione);
    return memoria;
}

} // namespace numerillo
