/*
 * Reads a teacher's classes and the figures of one class from PostgreSQL, taking rows from
 * functions of schema numerillo where the server has them and from its tables otherwise. figure
 * does most of the work: it lists the children, adds the summed first drops to each child's row
 * and to the class grid in a single pass, then asks for the most missed products. righe and
 * griglia are that same read with one part kept. The methods share the connection's name, the kept
 * answer about the functions, and errore_, which a caller must look at to tell a failure from a
 * class with nothing to show.
 */
#include "LetturaClasse.h"

#include "Connessione.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace numerillo {

namespace {

// Runs `sql` with the class bound to :classe when there is one.
bool esegui(QSqlQuery &q, const QString &sql, const QString &classe, QString &errore) {
    // classi has no class to give and passes a null QString, which becomes a null QVariant.
    return eseguiLettura(q, sql, {{":classe", classe.isNull() ? QVariant() : QVariant(classe)}},
                         errore);
}

} // namespace

LetturaClasse::LetturaClasse(QString connessione) : connessione_(std::move(connessione)) {}

// Remembers only a good answer. After a failure funzioni_ stays empty and the next call asks
// again.
std::optional<bool> LetturaClasse::conFunzioni() const {
    if (!funzioni_) {
        if (const EsitoServer<bool> r = serverConLetture(connessione_))
            funzioni_ = *r;
        else
            errore_ = r.errore().testo;
    }
    return funzioni_;
}

// The id settles the order of classes with the same name. It leaves as text and comes back through
// CAST(:classe AS uuid) in the other queries.
QList<ClasseServer> LetturaClasse::classi() const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    QList<ClasseServer> elenco;
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return elenco;
    if (!esegui(q,
                QStringLiteral("SELECT id::text, nome FROM %1 ORDER BY nome, id")
                    .arg(*funzioni ? QStringLiteral("numerillo.classi_mie()")
                                   : QStringLiteral("numerillo.classi")),
                QString(), errore_))
        return elenco;
    while (q.next())
        elenco.append({q.value(0).toString(), q.value(1).toString()});
    return elenco;
}

// Counts the rows with this id among those the login is shown, so a class that does not exist and
// one hidden from the login both give false.
bool LetturaClasse::visibile(const QString &classe) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    const std::optional<bool> funzioni = conFunzioni();
    return funzioni &&
           esegui(q,
                  QStringLiteral("SELECT count(*) FROM %1 WHERE id = CAST(:classe AS uuid)")
                      .arg(*funzioni ? QStringLiteral("numerillo.classi_mie()")
                                     : QStringLiteral("numerillo.classi")),
                  classe, errore_) &&
           q.next() && q.value(0).toInt() == 1;
}

// Sorts without regard to capitals first, so that "anna" comes before "Bruno"; the exact name and
// then the id settle what is left, and the order is the same at each read.
QList<Bambino> LetturaClasse::bambini(const QString &classe) const {
    QList<Bambino> elenco;
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return elenco;
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // The function hands over the Ripasso switch with each child, so this path has no need of
    // serverConRipasso.
    if (*funzioni) {
        if (!esegui(q,
                    QStringLiteral("SELECT id::text, nome, ripasso "
                                   "FROM numerillo.bambini_della_classe(CAST(:classe AS uuid)) "
                                   "ORDER BY lower(nome), nome, id"),
                    classe, errore_))
            return elenco;
        while (q.next())
            elenco.append(
                {q.value(0).toString(), q.value(1).toString(), false, q.value(2).toBool()});
        return elenco;
    }
    // A server before version 4 has no switch: nobody has Ripasso on there.
    const EsitoServer<bool> conRipasso = serverConRipasso(connessione_);
    if (!conRipasso) {
        errore_ = conRipasso.errore().testo;
        return elenco;
    }
    // A child belongs to a class through iscritti. Where the server has no switch, a literal false
    // fills the third column, so the loop below reads the same positions either way. Naming
    // ripasso_bambini there would fail the query.
    if (!esegui(q,
                QStringLiteral("SELECT b.id::text, b.nome, %1 FROM numerillo.bambini b "
                               "JOIN numerillo.iscritti i ON i.bambino = b.id "
                               "WHERE i.classe = :classe ORDER BY lower(b.nome), b.nome, b.id")
                    .arg(*conRipasso ? QStringLiteral("EXISTS (SELECT FROM "
                                                      "numerillo.ripasso_bambini r "
                                                      "WHERE r.bambino = b.id)")
                                     : QStringLiteral("false")),
                classe, errore_))
        return elenco;
    while (q.next())
        elenco.append({q.value(0).toString(), q.value(1).toString(), false, q.value(2).toBool()});
    return elenco;
}

namespace {

// The first drops of a class by child and tile, as the server keeps them summed: the
// children's grid and the class's grid both add up these rows (at most 110 a child).
const char *const PrimeGocce =
    "SELECT p.bambino::text, p.tabella, p.valore, p.prove, p.giuste "
    "FROM numerillo.prime_per_prodotto p JOIN numerillo.iscritti i ON i.bambino = p.bambino "
    "WHERE i.classe = :classe";
// Must select the same five columns in the same order as PrimeGocce, since figure and aggiungi
// read them by position.
const char *const PrimeGocceFunzione =
    "SELECT p.bambino::text, p.tabella, p.valore, p.prove, p.giuste "
    "FROM numerillo.prime_della_classe(CAST(:classe AS uuid)) p";

// Adds one row of PrimeGocce to the child's row (when `riga` is given) and to the grid.
void aggiungi(const QSqlQuery &q, RigaClasse *riga, Griglia *griglia) {
    // The table is checked first because it is used as an array index and as a divisor: a 0 would
    // break both.
    const int tabella = q.value(1).toInt();
    const int valore = q.value(2).toInt();
    if (tabella < 1 || tabella > 10)
        return;
    const int prove = q.value(3).toInt();
    const int giuste = q.value(4).toInt();
    // The child's cell takes every value of the table, while the grid takes only products with a
    // factor from 0 to 10. Table 7 with value 42 goes to tabelle[6] and to the grid's cell (7, 6);
    // values 43 and 77 count for the child alone.
    if (riga) {
        CellaGriglia &c = riga->tabelle[size_t(tabella - 1)];
        c.prove += prove;
        c.giuste += giuste;
    }
    // The tile of a first drop is its own product: valore = tabella x its factor.
    if (griglia && valore >= 0 && valore % tabella == 0 && valore / tabella <= 10) {
        CellaGriglia &c = griglia->a(tabella, valore / tabella);
        c.prove += prove;
        c.giuste += giuste;
    }
}

} // namespace

// Gives either the full figures or empty ones: a failure in a later query throws away what was
// already read, so that half a class is never shown as the whole.
FigureClasse LetturaClasse::figure(const QString &classe, int quantiMancati) const {
    FigureClasse figure;
    const QList<Bambino> iscritti = bambini(classe);
    // An empty list of children is no proof of failure, as a class may have nobody in it; the
    // error text tells them apart.
    if (!errore_.isEmpty())
        return figure;
    // Holds positions, not pointers, because righe may move in memory while it grows. A child
    // without drops keeps a row of zeros.
    QHash<QString, qsizetype> posto;
    for (const Bambino &b : iscritti) {
        posto.insert(b.id, figure.righe.size());
        figure.righe.append({b, {}});
    }
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    // bambini has just asked conFunzioni and its answer is kept, so this does not ask the server
    // again.
    if (!esegui(
            q, QString::fromLatin1(conFunzioni().value_or(false) ? PrimeGocceFunzione : PrimeGocce),
            classe, errore_))
        return {};
    while (q.next()) {
        const auto dove = posto.constFind(q.value(0).toString());
        // A child that the first query did not list has no row to fill, but the drops still count
        // in the class grid. The pointer into righe is good here because nothing is appended any
        // more.
        aggiungi(q, dove == posto.cend() ? nullptr : &figure.righe[*dove], &figure.griglia);
    }
    // With 0, righe and griglia spare themselves the third query.
    if (quantiMancati <= 0)
        return figure;
    figure.mancati = piuMancati(classe, quantiMancati);
    if (!errore_.isEmpty())
        return {};
    return figure;
}

// Does not ask conFunzioni: it calls the function and takes its absence as the answer. The error
// goes to a local text first, so that an older server gives an empty list and leaves errore_
// alone.
QStringList LetturaClasse::pcSilenziosi(const QString &classe) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    QStringList nomi;
    QString errore;
    // A PC last heard from exactly 24 hours ago is not yet named. A null ultimo makes the
    // comparison null, which leaves that PC out.
    if (!esegui(q,
                QStringLiteral("SELECT pc FROM numerillo.pc_della_classe(CAST(:classe AS uuid)) "
                               "WHERE ultimo < now() - interval '1 day' "
                               "ORDER BY pc"),
                classe, errore)) {
        // undefined_function: a server before version 5.
        if (q.lastError().nativeErrorCode() != QLatin1String("42883"))
            errore_ = errore;
        return {};
    }
    while (q.next())
        nomi.append(q.value(0).toString());
    return nomi;
}

QList<RigaClasse> LetturaClasse::righe(const QString &classe) const {
    return figure(classe, 0).righe;
}

Griglia LetturaClasse::griglia(const QString &classe) const {
    return figure(classe, 0).griglia;
}

// Adds up the children's counts: if three of them gave the same wrong value for a product 2, 1 and
// 4 times, it comes out as one row with 7. quanti must not be negative, since PostgreSQL refuses
// such a LIMIT; figure stops before calling with 0 or less.
QList<Mancato> LetturaClasse::piuMancati(const QString &classe, int quanti) const {
    QSqlQuery q(QSqlDatabase::database(connessione_, false));
    QList<Mancato> elenco;
    const std::optional<bool> funzioni = conFunzioni();
    if (!funzioni)
        return elenco;
    // HAVING repeats the sum because it cannot use the name of an output column, while ORDER BY
    // can. The older source brings its own WHERE, so %1 must stay right before GROUP BY.
    if (!esegui(q,
                QStringLiteral("SELECT s.tabella, s.fattore, s.valore, sum(s.volte) AS volte "
                               "FROM %1 "
                               "GROUP BY s.tabella, s.fattore, s.valore HAVING sum(s.volte) > 0 "
                               "ORDER BY volte DESC, s.tabella, s.fattore, s.valore LIMIT %2")
                    .arg(*funzioni ? QStringLiteral("numerillo.sbagliate_della_classe("
                                                    "CAST(:classe AS uuid)) s")
                                   : QStringLiteral("numerillo.sbagliate_per_prodotto s "
                                                    "JOIN numerillo.iscritti i "
                                                    "ON i.bambino = s.bambino "
                                                    "WHERE i.classe = :classe"))
                    .arg(quanti),
                classe, errore_))
        return elenco;
    while (q.next())
        elenco.append(
            {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    return elenco;
}

} // namespace numerillo
