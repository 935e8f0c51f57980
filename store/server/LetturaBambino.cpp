/*
 * Reads one child's figures from the server over a connection that is already open under the name
 * connessione_. The methods share one path: esegui prepares the SQL, binds the child and runs it,
 * then the method turns the rows into its own result. An empty result means no data, no child
 * chosen or a failed query; errore_ tells the failure apart, and holds the outcome of the last
 * call only, so it is to be read before the next one.
 */
#include "LetturaBambino.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>
#include <utility>

namespace numerillo {

namespace {

// Runs `sql` with the child bound to :bambino and, when asked for, the time zone to :fuso.
bool esegui(QSqlQuery &q, const QString &sql, const QString &bambino, const QString &fuso,
            QString &errore) {
    // Rows are read once, front to back, so the driver need not keep those already passed. It has
    // to be set before the query runs.
    q.setForwardOnly(true);
    errore.clear();
    if (!q.prepare(sql)) {
        errore = q.lastError().text();
        return false;
    }
    q.bindValue(QStringLiteral(":bambino"), bambino);
    // Only the SQL built with giornoDi carries :fuso; the other queries name just the child.
    if (sql.contains(QLatin1String(":fuso")))
        q.bindValue(QStringLiteral(":fuso"), fuso);
    if (!q.exec()) {
        errore = q.lastError().text();
        return false;
    }
    return true;
}

// The local day of a time in ms since 1970 UTC.
QString giornoDi(const char *colonna) {
    // Dividing by 1000.0, not 1000, keeps the milliseconds. With fuso Europe/Rome, 1704065400000
    // is 23:30 UTC on 31 December 2023 but 00:30 in Rome, so the day is 2024-01-01. The column
    // name is pasted into the SQL, so it must come from the code and never from input.
    return QStringLiteral(
               "(to_timestamp(%1 / 1000.0) AT TIME ZONE CAST(:fuso AS text))::date::text")
        .arg(QString::fromLatin1(colonna));
}

} // namespace

LetturaBambino::LetturaBambino(QString connessione, QString fuso)
    : connessione_(std::move(connessione)), fuso_(std::move(fuso)) {
    // Days are cut in the zone given, else in this machine's, else in UTC, so :fuso is never bound
    // empty.
    if (fuso_.isEmpty())
        fuso_ = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (fuso_.isEmpty())
        fuso_ = QStringLiteral("UTC");
}

// False also when the query fails, as it does for a text that is no UUID: errore_ is then filled,
// while a child not found leaves it empty.
bool LetturaBambino::visibile(const QString &bambino) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    return esegui(q,
                  QStringLiteral("SELECT count(*) FROM numerillo.bambini "
                                 "WHERE id = CAST(:bambino AS uuid)"),
                  bambino, fuso_, errore_) &&
           q.next() && q.value(0).toInt() == 1;
}

Griglia LetturaBambino::griglia(const std::optional<QString> &bambino) const {
    Griglia g;
    errore_.clear();
    if (!bambino)
        return g;
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT tabella, valore, prove, giuste "
                               "FROM numerillo.prime_per_prodotto "
                               "WHERE bambino = CAST(:bambino AS uuid)"),
                *bambino, fuso_, errore_))
        return g;
    while (q.next()) {
        // The tile of a first drop is its own product: valore = tabella x its factor.
        const int tabella = q.value(0).toInt();
        const int valore = q.value(1).toInt();
        // The order of the tests matters: a tabella of 0 is turned away before it can divide. For
        // tabella 7, valore 56 goes to factor 8, while 57 (no multiple) and 77 (factor 11) are
        // skipped, as the grid takes factors 0 to 10.
        if (tabella < 1 || tabella > 10 || valore < 0 || valore % tabella != 0 ||
            valore / tabella > 10)
            continue;
        CellaGriglia &c = g.a(tabella, valore / tabella);
        c.prove += q.value(2).toInt();
        c.giuste += q.value(3).toInt();
    }
    return g;
}

// One point for each day and table, with the number finished and their mean: 8 and 9 on one day
// give 2 and 8.5. The day is text with the year first, so sorting it sorts by date.
QList<PuntoPunteggio> LetturaBambino::punteggi(const std::optional<QString> &bambino) const {
    QList<PuntoPunteggio> punti;
    errore_.clear();
    if (!bambino)
        return punti;
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT %1 AS giorno, tabella, count(*), avg(decimi)::float8 "
                               "FROM numerillo.tabelle_finite "
                               "WHERE bambino = CAST(:bambino AS uuid) "
                               "GROUP BY giorno, tabella ORDER BY giorno, tabella")
                    .arg(giornoDi("quando_ms")),
                *bambino, fuso_, errore_))
        return punti;
    while (q.next())
        punti.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toInt(),
                      q.value(2).toInt(), q.value(3).toDouble()});
    return punti;
}

QList<Mancato> LetturaBambino::piuMancati(const std::optional<QString> &bambino, int quanti) const {
    QList<Mancato> elenco;
    errore_.clear();
    // PostgreSQL refuses a negative LIMIT, so such a count stops here. Below, equal volte are
    // ordered by table, factor and value, which keeps the list the same from one reading to the
    // next.
    if (!bambino || quanti <= 0)
        return elenco;
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT tabella, fattore, valore, volte "
                               "FROM numerillo.sbagliate_per_prodotto "
                               "WHERE bambino = CAST(:bambino AS uuid) AND volte > 0 "
                               "ORDER BY volte DESC, tabella, fattore, valore LIMIT %1")
                    .arg(quanti),
                *bambino, fuso_, errore_))
        return elenco;
    while (q.next())
        elenco.append(
            {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    return elenco;
}

QList<GiornoGiocato> LetturaBambino::tempoPerGiorno(const std::optional<QString> &bambino) const {
    QList<GiornoGiocato> giorni;
    errore_.clear();
    if (!bambino)
        return giorni;
    // A session's end: written at closing, else its last drop (looked up only then), else
    // its start.
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // A session belongs whole to the day it began, even when it runs past midnight. Begun at
    // 1000000 with no fine_ms and a last drop at 1090000, it adds 90000 ms; with no drops either
    // it adds 0 but is still counted. greatest(0, ...) keeps an end before the start, as after a
    // clock set back, from taking time off the day.
    if (!esegui(q,
                QStringLiteral("SELECT %1 AS giorno, "
                               "sum(greatest(0, coalesce(s.fine_ms, "
                               "(SELECT max(g.quando_ms) FROM numerillo.gocce g "
                               "WHERE g.sessione = s.id), s.inizio_ms) - s.inizio_ms))::bigint, "
                               "count(*) "
                               "FROM numerillo.sessioni s WHERE s.bambino = CAST(:bambino AS uuid) "
                               "GROUP BY giorno ORDER BY giorno")
                    .arg(giornoDi("s.inizio_ms")),
                *bambino, fuso_, errore_))
        return giorni;
    while (q.next())
        giorni.append({QDate::fromString(q.value(0).toString(), Qt::ISODate),
                       q.value(1).toLongLong(), q.value(2).toInt()});
    return giorni;
}

} // namespace numerillo
