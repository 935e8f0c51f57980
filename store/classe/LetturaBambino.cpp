/*
 * Reads one child's progress from the school's PostgreSQL server over a connection that the
 * calling thread has already opened and passes by name. Each method builds its SQL and runs it
 * through esegui; shared row readers then turn the result into the progress types, except in
 * proveRipasso, which builds its own vector. Failures and empty results look alike in the return
 * value, so a caller reads errore() right after a call. The figure methods and proveRipasso clear
 * that text first, and visibile does not.
 */
#include "LetturaBambino.h"

#include "Connessione.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>
#include <utility>

namespace numerillo {

namespace {

// Runs `sql` with the child bound to :bambino and, when it counts days, the time zone to
// :fuso.
bool esegui(QSqlQuery &q, const QString &sql, const QString &bambino, const QString &fuso,
            QString &errore) {
    // Both values are handed over for each query, also where the text has no :fuso, as in the
    // grid's.
    return eseguiLettura(q, sql, {{":bambino", bambino}, {":fuso", fuso}}, errore);
}

// The local day of a time in ms since 1970 UTC.
QString giornoDi(const char *colonna) {
    // The column name is spliced in because a placeholder can stand for a value only, not for a
    // name. to_timestamp wants seconds, hence the division. With 84600000 the time is 23:30 UTC on
    // the first day, but 00:30 on the second in a zone one hour ahead, so the zone decides which
    // day a late game counts for.
    return QStringLiteral(
               "(to_timestamp(%1 / 1000.0) AT TIME ZONE CAST(:fuso AS text))::date::text")
        .arg(QString::fromLatin1(colonna));
}

} // namespace

LetturaBambino::LetturaBambino(QString connessione, QString fuso)
    : connessione_(std::move(connessione)), fuso_(std::move(fuso)) {
    // The zone is settled once here, with UTC as the last resort, so the queries that count days
    // have a zone name to cast.
    if (fuso_.isEmpty())
        fuso_ = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (fuso_.isEmpty())
        fuso_ = QStringLiteral("UTC");
}

// The id picks out one row at most, so the count is 1 or 0, and a child hidden by row-level
// security counts as 0 without an error. LavoroClasse::leggiBambino looks at errore() after this
// call to tell a hidden child from a failed query.
bool LetturaBambino::visibile(const QString &bambino) const {
    // The false keeps Qt from trying to reopen a closed connection here; opening is left to the
    // caller.
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    return esegui(q,
                  QStringLiteral("SELECT count(*) FROM numerillo.bambini "
                                 "WHERE id = CAST(:bambino AS uuid)"),
                  bambino, fuso_, errore_) &&
           q.next() && q.value(0).toInt() == 1;
}

// The error is cleared before the check for a child, so that a call without one returns an empty
// grid and no text left from an earlier call.
Griglia LetturaBambino::griglia(const std::optional<QString> &bambino) const {
    errore_.clear();
    if (!bambino)
        return {};
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT tabella, valore, prove, giuste "
                               "FROM numerillo.prime_per_prodotto "
                               "WHERE bambino = CAST(:bambino AS uuid)"),
                *bambino, fuso_, errore_))
        return {};
    return grigliaDaRighe(q);
}

// Gives one point per local day and table, with the number of boards finished and their average
// score, ordered by day and then by table.
QList<PuntoPunteggio> LetturaBambino::punteggi(const std::optional<QString> &bambino) const {
    errore_.clear();
    if (!bambino)
        return {};
    // A review board is no table's: the chart by table leaves it out, as on the PC. A
    // server before version 4 has none.
    const std::optional<bool> conRipasso = serverConRipasso(connessione_, &errore_);
    // No value means the question itself failed, and errore_ says why; a value of false is an
    // ordinary older server, and the reading goes on.
    if (!conRipasso)
        return {};
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // The NOT EXISTS part is added only when the server has ripassi_finiti, since naming a table
    // that does not exist would fail the whole query. The fragment ends with its own space because
    // GROUP BY follows %2 directly.
    if (!esegui(q,
                QStringLiteral("SELECT %1 AS giorno, t.tabella, count(*), avg(t.decimi)::float8 "
                               "FROM numerillo.tabelle_finite t "
                               "WHERE t.bambino = CAST(:bambino AS uuid) %2"
                               "GROUP BY giorno, t.tabella ORDER BY giorno, t.tabella")
                    .arg(giornoDi("t.quando_ms"),
                         *conRipasso ? QStringLiteral("AND NOT EXISTS (SELECT FROM "
                                                      "numerillo.ripassi_finiti r "
                                                      "WHERE r.id = t.id) ")
                                     : QString()),
                *bambino, fuso_, errore_))
        return {};
    return punteggiDaRighe(q);
}

// An empty vector means that Ripasso is on but there are no first tries yet; no value means off,
// not kept by the server, or failed. Only errore() separates the failure from the other two, which
// is how leggiBambino uses it.
std::optional<std::vector<Prova>> LetturaBambino::proveRipasso(const QString &bambino) const {
    errore_.clear();
    const std::optional<bool> conRipasso = serverConRipasso(connessione_, &errore_);
    if (!conRipasso || !*conRipasso)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT EXISTS (SELECT FROM numerillo.ripasso_bambini "
                               "WHERE bambino = CAST(:bambino AS uuid))"),
                bambino, {}, errore_) ||
        !q.next() || !q.value(0).toBool())
        return std::nullopt;
    // The first tries through the child's own index, as the PC reads its own.
    QSqlQuery prime(QSqlDatabase::database(connessione_, false));
    if (!esegui(prime,
                QStringLiteral("SELECT tabella, valore, quando_ms, esatta FROM numerillo.gocce "
                               "WHERE bambino = CAST(:bambino AS uuid) AND prima "
                               "ORDER BY quando_ms"),
                bambino, {}, errore_))
        return std::nullopt;
    std::vector<Prova> prove;
    // A row whose table and value make no product, by prodottoDi, is skipped and the rest still
    // count. The vector keeps the query's order, oldest first.
    while (prime.next()) {
        if (const std::optional<Prodotto> p =
                prodottoDi(prime.value(0).toInt(), prime.value(1).toInt()))
            prove.push_back({*p, prime.value(2).toLongLong(), prime.value(3).toBool()});
    }
    return prove;
}

// A count of zero or less asks the server nothing, as PostgreSQL refuses a negative LIMIT. The
// ties are ordered too, so that the cut at the limit does not vary from one read to the next.
QList<Mancato> LetturaBambino::piuMancati(const std::optional<QString> &bambino, int quanti) const {
    errore_.clear();
    if (!bambino || quanti <= 0)
        return {};
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT tabella, fattore, valore, volte "
                               "FROM numerillo.sbagliate_per_prodotto "
                               "WHERE bambino = CAST(:bambino AS uuid) AND volte > 0 "
                               "ORDER BY volte DESC, tabella, fattore, valore LIMIT %1")
                    .arg(quanti),
                *bambino, fuso_, errore_))
        return {};
    return mancatiDaRighe(q);
}

// A session counts whole for the local day it started on, even when it runs past midnight. One
// begun at 1000 ms with no end written and its last drop at 61000 gives 60000 ms; with no drop
// either it gives 0, yet still adds one to the day's count. An end before the start, as when the
// clock was set back, is raised to 0 instead of taking time off the other sessions.
QList<GiornoGiocato> LetturaBambino::tempoPerGiorno(const std::optional<QString> &bambino) const {
    errore_.clear();
    if (!bambino)
        return {};
    // A session's end: written at closing, else its last drop (looked up only then), else
    // its start.
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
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
        return {};
    return giorniDaRighe(q);
}

} // namespace numerillo
