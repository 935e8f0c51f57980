#include "LetturaProgressi.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <array>
#include <utility>

namespace numerillo {

namespace {

// The local day of a time in ms, as SQLite counts it (the C library's time zone, the
// same Qt uses for local times).
constexpr auto GiornoLocale = "date(%1 / 1000, 'unixepoch', 'localtime')";

QString giornoDi(const char *colonna) {
    return QString::fromLatin1(GiornoLocale).arg(QString::fromLatin1(colonna));
}

} // namespace

QString volteInParole(int volte) {
    static const std::array<const char *, 11> Parole{
        "nessuna volta", "una volta",   "due volte",  "tre volte",  "quattro volte", "cinque volte",
        "sei volte",     "sette volte", "otto volte", "nove volte", "dieci volte"};
    if (volte >= 0 && volte <= 10)
        return QString::fromLatin1(Parole[size_t(volte)]);
    return QStringLiteral("%1 volte").arg(volte);
}

QString testoMancato(const Mancato &m) {
    return QStringLiteral("%1 X %2: dato %3 %4")
        .arg(m.tabella)
        .arg(m.fattore)
        .arg(m.valore)
        .arg(volteInParole(m.volte));
}

QString testoDurata(qint64 ms) {
    const qint64 minuti = (ms + 30000) / 60000;
    if (minuti == 0)
        return ms > 0 ? QStringLiteral("meno di un minuto") : QStringLiteral("nessun minuto");
    const qint64 ore = minuti / 60;
    const qint64 resto = minuti % 60;
    const QString testoMinuti =
        resto == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minuti").arg(resto);
    if (ore == 0)
        return testoMinuti;
    const QString testoOre = ore == 1 ? QStringLiteral("1 ora") : QStringLiteral("%1 ore").arg(ore);
    return resto == 0 ? testoOre : testoOre + QStringLiteral(" e ") + testoMinuti;
}

LetturaProgressi::LetturaProgressi(QString connessione) : connessione_(std::move(connessione)) {}

namespace {

// Runs `sql` with the child bound when there is one.
bool esegui(QSqlQuery &q, const QString &sql, const std::optional<QString> &bambino,
            QString &errore) {
    return eseguiLettura(q, sql, {{":bambino", bambino ? QVariant(*bambino) : QVariant()}}, errore);
}

} // namespace

QList<Bambino> LetturaProgressi::bambini() const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    QList<Bambino> elenco;
    if (!esegui(q,
                QStringLiteral("SELECT id, nome, predefinito, "
                               "id IN (SELECT bambino FROM ripasso_bambini) FROM bambini "
                               "ORDER BY predefinito DESC, nome COLLATE NOCASE, creato_ms"),
                std::nullopt, errore_))
        return {};
    while (q.next())
        elenco.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() == 1,
                       q.value(3).toInt() == 1});
    return elenco;
}

int LetturaProgressi::righeRifiutate() const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // A PC sends to a server once `invio` has its row: a store copied from a school PC to
    // one at home says nothing of a server it no longer has.
    if (!esegui(q,
                QStringLiteral("SELECT count(*) FROM rifiutate WHERE EXISTS (SELECT 1 FROM invio)"),
                std::nullopt, errore_) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

Griglia LetturaProgressi::griglia(const std::optional<QString> &bambino) const {
    // The tile of a first drop is its own product: valore = tabella x its factor. Every
    // child together is summed child by child, in the order of the index gocce_prime, so
    // that no sort of millions of rows is needed.
    const QString sql =
        bambino ? QStringLiteral("SELECT tabella, valore, COUNT(*), SUM(esatta) FROM gocce "
                                 "WHERE bambino = :bambino AND prima = 1 GROUP BY tabella, valore")
                : QStringLiteral("SELECT tabella, valore, SUM(n), SUM(g) FROM ("
                                 "SELECT tabella, valore, COUNT(*) AS n, SUM(esatta) AS g "
                                 "FROM gocce WHERE prima = 1 "
                                 "GROUP BY bambino, prima, tabella, valore) "
                                 "GROUP BY tabella, valore");
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q, sql, bambino, errore_))
        return {};
    return grigliaDaRighe(q);
}

QList<PuntoPunteggio> LetturaProgressi::punteggi(const std::optional<QString> &bambino) const {
    const QString sql =
        QStringLiteral("SELECT %1 AS giorno, tabella, COUNT(*), AVG(decimi) FROM tabelle_finite "
                       "%2 GROUP BY giorno, tabella ORDER BY giorno, tabella")
            .arg(giornoDi("quando_ms"),
                 // A review board is no table's: the chart by table leaves it out.
                 bambino ? QStringLiteral("WHERE id NOT IN (SELECT id FROM ripassi_finiti) "
                                          "AND bambino = :bambino")
                         : QStringLiteral("WHERE id NOT IN (SELECT id FROM ripassi_finiti)"));
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q, sql, bambino, errore_))
        return {};
    return punteggiDaRighe(q);
}

QList<Mancato> LetturaProgressi::piuMancati(const std::optional<QString> &bambino,
                                            int quanti) const {
    // Every child together: summed child by child in the order of gocce_sbagliate.
    const QString sql =
        (bambino ? QStringLiteral("SELECT tabella, fattore, valore, COUNT(*) AS volte FROM gocce "
                                  "WHERE bambino = :bambino AND esatta = 0 AND fattore IS NOT NULL "
                                  "GROUP BY tabella, fattore, valore ")
                 : QStringLiteral("SELECT tabella, fattore, valore, SUM(n) AS volte FROM ("
                                  "SELECT tabella, fattore, valore, COUNT(*) AS n FROM gocce "
                                  "WHERE esatta = 0 AND fattore IS NOT NULL "
                                  "GROUP BY bambino, esatta, tabella, fattore, valore) "
                                  "GROUP BY tabella, fattore, valore ")) +
        QStringLiteral("ORDER BY volte DESC, tabella, fattore, valore LIMIT %1").arg(quanti);
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q, sql, bambino, errore_))
        return {};
    return mancatiDaRighe(q);
}

QList<GiornoGiocato> LetturaProgressi::tempoPerGiorno(const std::optional<QString> &bambino) const {
    // A session's end: written at closing, else its last drop, else its start.
    const QString sql =
        QStringLiteral("SELECT %1 AS giorno, "
                       "SUM(MAX(0, COALESCE(s.fine_ms, (SELECT MAX(g.quando_ms) FROM gocce g "
                       "WHERE g.sessione = s.id), s.inizio_ms) - s.inizio_ms)), COUNT(*) "
                       "FROM sessioni s %2 GROUP BY giorno ORDER BY giorno")
            .arg(giornoDi("s.inizio_ms"),
                 bambino ? QStringLiteral("WHERE s.bambino = :bambino") : QString());
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q, sql, bambino, errore_))
        return {};
    return giorniDaRighe(q);
}

} // namespace numerillo
