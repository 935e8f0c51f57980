#include "LetturaProgressi.h"

#include "Archivio.h"

#include <QSqlDatabase>
#include <QSqlError>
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

// A failed read: the store's path and SQLite's code. None when the query went well, its
// rows included.
ErroreLettura erroreDi(const QSqlQuery &q, const QString &connessione) {
    const QSqlError e = q.lastError();
    if (!e.isValid())
        return {};
    return {ErroreLettura::Fonte::Archivio,
            QSqlDatabase::database(connessione, false).databaseName(), e.nativeErrorCode().toInt(),
            e.text()};
}

// Whether the store keeps the sums per child and product (version 4 on).
bool conSomme(const QString &connessione) {
    return conTabella(connessione, QStringLiteral("sbagliate_per_prodotto"));
}

// Whether the store knows Ripasso (version 5 on); before, no child has it on and no board
// is a review board.
bool conRipasso(const QString &connessione) {
    return conTabella(connessione, QStringLiteral("ripassi_finiti"));
}

// Runs `sql` with the child bound when there is one.
bool esegui(QSqlQuery &q, const QString &sql, const std::optional<QString> &bambino,
            ErroreLettura &errore, const QString &connessione) {
    QString driver;
    errore = {};
    if (eseguiLettura(q, sql, {{":bambino", bambino ? QVariant(*bambino) : QVariant()}}, driver))
        return true;
    errore = erroreDi(q, connessione);
    return false;
}

// The rows read by `leggi`, or nothing with `errore` set when a row could not be read
// (a damaged page met part-way).
template <typename Leggi>
auto tutte(QSqlQuery &q, Leggi leggi, ErroreLettura &errore, const QString &connessione) {
    auto letto = leggi(q);
    errore = erroreDi(q, connessione);
    return errore.vuoto() ? letto : decltype(letto){};
}

} // namespace

QList<Bambino> LetturaProgressi::bambini() const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    QList<Bambino> elenco;
    if (!esegui(q,
                QStringLiteral("SELECT id, nome, predefinito, %1 FROM bambini "
                               "ORDER BY predefinito DESC, nome COLLATE NOCASE, creato_ms")
                    .arg(conRipasso(connessione_)
                             ? QStringLiteral("id IN (SELECT bambino FROM ripasso_bambini)")
                             : QStringLiteral("0")),
                std::nullopt, errore_, connessione_))
        return {};
    while (q.next())
        elenco.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() == 1,
                       q.value(3).toInt() == 1});
    errore_ = erroreDi(q, connessione_);
    return errore_.vuoto() ? elenco : QList<Bambino>{};
}

int LetturaProgressi::righeRifiutate() const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // A PC sends to a server once `invio` has its row: a store copied from a school PC to
    // one at home says nothing of a server it no longer has.
    if (!esegui(q,
                QStringLiteral("SELECT count(*) FROM rifiutate WHERE EXISTS (SELECT 1 FROM invio)"),
                std::nullopt, errore_, connessione_) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

Griglia LetturaProgressi::griglia(const std::optional<QString> &bambino) const {
    // The tile of a first drop is its own product: valore = tabella x its factor. The sums
    // per child and product are kept by the store with each drop written or removed: at
    // most 110 rows a child, whatever the years of play.
    // An older store counts its drops: every child together child by child, in the order
    // of the index gocce_prime, so that no sort of millions of rows is needed.
    const QString sql =
        conSomme(connessione_)
            ? QStringLiteral("SELECT tabella, valore, SUM(prove), SUM(giuste) FROM "
                             "prime_per_prodotto %1 GROUP BY tabella, valore")
                  .arg(bambino ? QStringLiteral("WHERE bambino = :bambino") : QString())
        : bambino
            ? QStringLiteral("SELECT tabella, valore, COUNT(*), SUM(esatta) FROM gocce "
                             "WHERE bambino = :bambino AND prima = 1 GROUP BY tabella, valore")
            : QStringLiteral("SELECT tabella, valore, SUM(n), SUM(g) FROM ("
                             "SELECT tabella, valore, COUNT(*) AS n, SUM(esatta) AS g "
                             "FROM gocce WHERE prima = 1 "
                             "GROUP BY bambino, prima, tabella, valore) "
                             "GROUP BY tabella, valore");
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q, sql, bambino, errore_, connessione_))
        return {};
    return tutte(q, grigliaDaRighe, errore_, connessione_);
}

QList<PuntoPunteggio> LetturaProgressi::punteggi(const std::optional<QString> &bambino) const {
    const QString sql =
        QStringLiteral("SELECT %1 AS giorno, tabella, COUNT(*), AVG(decimi) FROM tabelle_finite "
                       "%2 GROUP BY giorno, tabella ORDER BY giorno, tabella")
            .arg(giornoDi("quando_ms"),
                 // A review board is no table's: the chart by table leaves it out.
                 QStringLiteral("WHERE %1 AND %2")
                     .arg(conRipasso(connessione_)
                              ? QStringLiteral("id NOT IN (SELECT id FROM ripassi_finiti)")
                              : QStringLiteral("1"),
                          bambino ? QStringLiteral("bambino = :bambino") : QStringLiteral("1")));
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q, sql, bambino, errore_, connessione_))
        return {};
    return tutte(q, punteggiDaRighe, errore_, connessione_);
}

QList<Mancato> LetturaProgressi::piuMancati(const std::optional<QString> &bambino,
                                            int quanti) const {
    // From the sums of wrong drops per child and product, kept like the grid's.
    const QString da =
        conSomme(connessione_)
            ? QStringLiteral("SELECT tabella, fattore, valore, SUM(volte) AS n "
                             "FROM sbagliate_per_prodotto %1 GROUP BY tabella, fattore, valore ")
                  .arg(bambino ? QStringLiteral("WHERE bambino = :bambino") : QString())
        : bambino ? QStringLiteral("SELECT tabella, fattore, valore, COUNT(*) AS n FROM gocce "
                                   "WHERE bambino = :bambino AND esatta = 0 AND fattore IS NOT "
                                   "NULL GROUP BY tabella, fattore, valore ")
                  : QStringLiteral("SELECT tabella, fattore, valore, SUM(c) AS n FROM ("
                                   "SELECT tabella, fattore, valore, COUNT(*) AS c FROM gocce "
                                   "WHERE esatta = 0 AND fattore IS NOT NULL "
                                   "GROUP BY bambino, esatta, tabella, fattore, valore) "
                                   "GROUP BY tabella, fattore, valore ");
    const QString sql =
        da + QStringLiteral("ORDER BY n DESC, tabella, fattore, valore LIMIT %1").arg(quanti);
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    if (!esegui(q, sql, bambino, errore_, connessione_))
        return {};
    return tutte(q, mancatiDaRighe, errore_, connessione_);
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
    if (!esegui(q, sql, bambino, errore_, connessione_))
        return {};
    return tutte(q, giorniDaRighe, errore_, connessione_);
}

} // namespace numerillo
