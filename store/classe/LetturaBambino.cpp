/*
 * Builds the SQL for one child's figures and runs it on a named Qt connection to PostgreSQL.
 * conFunzioni first settles where the rows come from: a function of schema numerillo called with
 * the child's id, or a table filtered by that id. The helpers at the top write the pieces that
 * differ, so that most figures need one statement for both kinds of server. The methods that read
 * figures first empty errore_, which lets a caller tell a child with no rows from a read that
 * failed. A child given as nullopt is answered at once, without a query.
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
    // The two names are handed over whatever the text holds: the queries of griglia and piuMancati
    // have no :fuso, so eseguiLettura has to accept a name the text lacks.
    return eseguiLettura(q, sql, {{":bambino", bambino}, {":fuso", fuso}}, errore);
}

// The local day of a time in ms since 1970 UTC.
QString giornoDi(const char *colonna) {
    // Dividing by 1000.0, not 1000, keeps the milliseconds. AT TIME ZONE turns the instant into
    // the wall clock of :fuso before the date is cut out: 1704065400000 is 23:30 UTC on 31
    // December 2023, but with Europe/Rome it counts as 1 January 2024.
    return QStringLiteral(
               "(to_timestamp(%1 / 1000.0) AT TIME ZONE CAST(:fuso AS text))::date::text")
        .arg(QString::fromLatin1(colonna));
}

// A time a clock could have given (1970 to 9999): a row from before the server checked
// its rows may hold any, and one out of the calendar's range would fail the whole read.
QString oraSensata(const char *colonna) {
    // Both bounds are included, and the upper one is the last millisecond of the year 9999 in UTC.
    // The text is a bare condition with no brackets, so a caller that negates it must add them, as
    // righeStrane does.
    return QStringLiteral("%1 BETWEEN 0 AND 253402300799999").arg(QString::fromLatin1(colonna));
}

// Whether a session's end is one no clock gives (it then counts nothing).
QString fineStrana(bool funzioni) {
    // On the tables, a missing end is not strange, since the session may still be open or was
    // never closed. An end equal to its start passes too; with a start of 5000, an end of 4000 is
    // strange.
    return funzioni ? QStringLiteral("s.strana")
                    : QStringLiteral("(s.fine_ms IS NOT NULL AND s.fine_ms NOT BETWEEN "
                                     "s.inizio_ms AND 253402300799999)");
}

// The source of one child's rows: the owner's function from version 6 on, else the table.
QString fonte(bool funzioni, const char *funzione, const char *tabella) {
    // The names are pasted into the SQL as they are, so they must stay literals of this code; the
    // child's id travels as a bound value.
    return funzioni ? QStringLiteral("numerillo.%1(CAST(:bambino AS uuid))")
                          .arg(QString::fromLatin1(funzione))
                    : QStringLiteral("numerillo.%1").arg(QString::fromLatin1(tabella));
}

// The matching filter: none through a function, which already returns one child.
QString perBambino(bool funzioni, const char *colonna = "bambino") {
    // Gives a condition even when there is nothing to filter, so that callers can write WHERE %2
    // AND ... for both sources.
    return funzioni
               ? QStringLiteral("true")
               : QStringLiteral("%1 = CAST(:bambino AS uuid)").arg(QString::fromLatin1(colonna));
}

} // namespace

LetturaBambino::LetturaBambino(QString connessione, QString fuso)
    : connessione_(std::move(connessione)), fuso_(std::move(fuso)) {
    // The zone must have a name by the time a query counts days, because PostgreSQL refuses an
    // empty one. The system's id can itself be empty, hence the second test, which falls back to
    // UTC.
    if (fuso_.isEmpty())
        fuso_ = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (fuso_.isEmpty())
        fuso_ = QStringLiteral("UTC");
}

// A good answer is kept for the life of the object, while a failure is not, so the next call asks
// again. Callers must test the result before reading it: none means unknown, not a server without
// functions.
std::optional<bool> LetturaBambino::conFunzioni() const {
    if (!funzioni_) {
        if (const EsitoServer<bool> r = serverConLetture(connessione_))
            funzioni_ = *r;
        else
            errore_ = r.errore().testo;
    }
    return funzioni_;
}

// Unlike conFunzioni, keeps nothing and asks at each call. Callers reach it only for a server
// without the functions.
std::optional<bool> LetturaBambino::ripasso() const {
    const EsitoServer<bool> r = serverConRipasso(connessione_);
    if (r)
        return *r;
    errore_ = r.errore().testo;
    return std::nullopt;
}

// Both forms of the query give a single number, 1 when the child can be seen, so one test reads
// either. The && chain matters: *funzioni is read only once it is known to hold a value. An id
// that is not a UUID makes the cast fail, which also reads as false.
bool LetturaBambino::visibile(const QString &bambino) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    const std::optional<bool> funzioni = conFunzioni();
    return funzioni &&
           esegui(q,
                  *funzioni ? QStringLiteral("SELECT CASE WHEN numerillo.bambino_mio("
                                             "CAST(:bambino AS uuid)) THEN 1 ELSE 0 END")
                            : QStringLiteral("SELECT count(*) FROM numerillo.bambini "
                                             "WHERE id = CAST(:bambino AS uuid)"),
                  bambino, fuso_, errore_) &&
           q.next() && q.value(0).toInt() == 1;
}

// An empty grid stands for three cases: no child given, a child with no drops, and a failure. Only
// the last leaves text in errore_.
Griglia LetturaBambino::griglia(const std::optional<QString> &bambino) const {
    errore_.clear();
    if (!bambino)
        return {};
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return {};
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT tabella, valore, prove, giuste FROM %1 WHERE %2")
                    .arg(fonte(*funzioni, "prime_del_bambino", "prime_per_prodotto"),
                         perBambino(*funzioni)),
                *bambino, fuso_, errore_))
        return {};
    return grigliaDaRighe(q);
}

// Gives one point for each day and table, holding how many boards were finished and their average
// score, in order of day and then table.
QList<PuntoPunteggio> LetturaBambino::punteggi(const std::optional<QString> &bambino) const {
    errore_.clear();
    if (!bambino)
        return {};
    // A review board is no table's: the chart by table leaves it out, as on the PC. A
    // server before version 4 has none.
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return {};
    // A server with the functions is past version 4, so it is not asked about Ripasso again.
    const std::optional<bool> conRipasso = *funzioni ? std::optional(true) : ripasso();
    if (!conRipasso)
        return {};
    // Stays empty when the server keeps no review boards, because naming ripassi_finiti there
    // would fail the query. The other two forms end with a space, since GROUP BY follows %5
    // directly.
    QString ripassi;
    if (*funzioni)
        ripassi = QStringLiteral("AND NOT t.ripasso ");
    else if (*conRipasso)
        ripassi = QStringLiteral("AND NOT EXISTS (SELECT FROM numerillo.ripassi_finiti r "
                                 "WHERE r.id = t.id) ");
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT %1 AS giorno, t.tabella, count(*), avg(t.decimi)::float8 "
                               "FROM %2 t WHERE %3 AND %4 %5"
                               "GROUP BY giorno, t.tabella ORDER BY giorno, t.tabella")
                    .arg(giornoDi("t.quando_ms"),
                         fonte(*funzioni, "tabelle_del_bambino", "tabelle_finite"),
                         perBambino(*funzioni, "t.bambino"), oraSensata("t.quando_ms"), ripassi),
                *bambino, fuso_, errore_))
        return {};
    return punteggiDaRighe(q);
}

// Works in two queries: whether Ripasso is on for the child, then the first tries. When it is on
// but nothing has been played, the answer is an empty vector, which is not the same as none.
std::optional<std::vector<Prova>> LetturaBambino::proveRipasso(const QString &bambino) const {
    errore_.clear();
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return std::nullopt;
    const std::optional<bool> conRipasso = *funzioni ? std::optional(true) : ripasso();
    // Two cases leave together here: a failure, with errore_ set by ripasso, and a server that
    // keeps no Ripasso, with errore_ still empty.
    if (!conRipasso || !*conRipasso)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                *funzioni ? QStringLiteral("SELECT numerillo.ripasso_del_bambino("
                                           "CAST(:bambino AS uuid))")
                          : QStringLiteral("SELECT EXISTS (SELECT FROM numerillo.ripasso_bambini "
                                           "WHERE bambino = CAST(:bambino AS uuid))"),
                bambino, {}, errore_) ||
        !q.next() || !q.value(0).toBool())
        return std::nullopt;
    // The first tries through the child's own index, as the PC reads its own.
    QSqlQuery prime(QSqlDatabase::database(connessione_, false));
    if (!esegui(prime,
                *funzioni ? QStringLiteral("SELECT tabella, valore, quando_ms, esatta "
                                           "FROM numerillo.prime_gocce_del_bambino("
                                           "CAST(:bambino AS uuid)) ORDER BY quando_ms")
                          : QStringLiteral("SELECT tabella, valore, quando_ms, esatta "
                                           "FROM numerillo.gocce "
                                           "WHERE bambino = CAST(:bambino AS uuid) AND prima "
                                           "ORDER BY quando_ms"),
                bambino, {}, errore_))
        return std::nullopt;
    std::vector<Prova> prove;
    // A row whose table and value prodottoDi does not turn into a product is skipped, and the rest
    // keep the order of the query.
    while (prime.next()) {
        if (const std::optional<Prodotto> p =
                prodottoDi(prime.value(0).toInt(), prime.value(1).toInt()))
            prove.push_back({*p, prime.value(2).toLongLong(), prime.value(3).toBool()});
    }
    return prove;
}

int LetturaBambino::righeStrane(const QString &bambino) const {
    errore_.clear();
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return 0;
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // The brackets around %3 and %6 make NOT cover the whole BETWEEN. The OR counts a session once
    // even when both its start and its end are odd. One board at time -1 and one session ending
    // before it starts give 1 + 1 = 2.
    if (!esegui(q,
                QStringLiteral("SELECT (SELECT count(*) FROM %1 t WHERE %2 AND NOT (%3)) + "
                               "(SELECT count(*) FROM %4 s WHERE %5 AND (NOT (%6) OR %7))")
                    .arg(fonte(*funzioni, "tabelle_del_bambino", "tabelle_finite"),
                         perBambino(*funzioni, "t.bambino"), oraSensata("t.quando_ms"),
                         fonte(*funzioni, "sessioni_del_bambino", "sessioni"),
                         perBambino(*funzioni, "s.bambino"), oraSensata("s.inizio_ms"),
                         fineStrana(*funzioni)),
                bambino, fuso_, errore_) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

// Ties are ordered by table, factor and value, so the cut made by LIMIT falls on the same products
// at each read. A negative LIMIT is an error in PostgreSQL, so a quanti of zero or less never gets
// that far.
QList<Mancato> LetturaBambino::piuMancati(const std::optional<QString> &bambino, int quanti) const {
    errore_.clear();
    if (!bambino || quanti <= 0)
        return {};
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return {};
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q,
                QStringLiteral("SELECT tabella, fattore, valore, volte FROM %1 "
                               "WHERE %2 AND volte > 0 "
                               "ORDER BY volte DESC, tabella, fattore, valore LIMIT %3")
                    .arg(fonte(*funzioni, "sbagliate_del_bambino", "sbagliate_per_prodotto"),
                         perBambino(*funzioni))
                    .arg(quanti),
                *bambino, fuso_, errore_))
        return {};
    return mancatiDaRighe(q);
}

// A session belongs wholly to the day it started, even when it runs past midnight.
QList<GiornoGiocato> LetturaBambino::tempoPerGiorno(const std::optional<QString> &bambino) const {
    errore_.clear();
    if (!bambino)
        return {};
    // A session's end: written at closing, else its last drop (looked up only then), else
    // its start. A length past a day is no game's: counted as a day, so that a sum of odd
    // rows cannot overflow.
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return {};
    // The cast to numeric comes before the subtraction, so two far apart bigint values cannot
    // overflow. greatest turns a negative length into 0. With a start of 1000, no end and a last
    // drop at 61000, the session lasts 60000 ms.
    const QString durata =
        *funzioni
            ? QStringLiteral("s.durata_ms")
            : QStringLiteral("CASE WHEN %1 THEN 0 ELSE greatest(0, coalesce(s.fine_ms, "
                             "(SELECT max(g.quando_ms) FROM numerillo.gocce g "
                             "WHERE g.sessione = s.id), s.inizio_ms)::numeric - s.inizio_ms) END")
                  .arg(fineStrana(false));
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // On the tables, a session with a strange end adds 0 to the time but still counts in count(*).
    // The cap works on each session before the sum: 100000000 ms is added as 86400000.
    if (!esegui(q,
                QStringLiteral("SELECT %1 AS giorno, sum(least(86400000, %2))::bigint, count(*) "
                               "FROM %3 s WHERE %4 AND %5 "
                               "GROUP BY giorno ORDER BY giorno")
                    .arg(giornoDi("s.inizio_ms"), durata,
                         fonte(*funzioni, "sessioni_del_bambino", "sessioni"),
                         perBambino(*funzioni, "s.bambino"), oraSensata("s.inizio_ms")),
                *bambino, fuso_, errore_))
        return {};
    return giorniDaRighe(q);
}

} // namespace numerillo
