/*
 * Runs the reading queries, turns their rows into the figures a view shows, and gathers the four
 * figures into one DatiProgressi. A source passes its SQL to eseguiLettura and the running query
 * to one of the row functions, which read by column position: a SELECT must keep the column order
 * given in the header. leggiProgressi asks the source for one figure at a time and looks at
 * errore() after each, because that tells only of the last query.
 */
#include "FonteProgressi.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace numerillo {

bool eseguiLettura(QSqlQuery &q, const QString &sql,
                   std::initializer_list<std::pair<const char *, QVariant>> valori,
                   QString &errore) {
    q.setForwardOnly(true);
    errore.clear();
    if (!q.prepare(sql)) {
        errore = q.lastError().text();
        return false;
    }
    for (const auto &[nome, valore] : valori) {
        const QString segnaposto = QString::fromLatin1(nome);
        // One list of values can serve statements that name only some of them. The name is sought
        // as plain text, so no placeholder may be the beginning of another.
        if (!valore.isNull() && sql.contains(segnaposto))
            q.bindValue(segnaposto, valore);
    }
    if (!q.exec()) {
        errore = q.lastError().text();
        return false;
    }
    return true;
}

Griglia grigliaDaRighe(QSqlQuery &q) {
    Griglia g;
    while (q.next()) {
        // The tile of a first drop is its own product: valore = tabella x its factor.
        const int tabella = q.value(0).toInt();
        const int valore = q.value(1).toInt();
        // Table 7 with value 42 gives factor 6; 45 leaves a remainder and is skipped. Testing the
        // table first keeps a zero from reaching the division.
        if (tabella < 1 || tabella > 10 || valore < 0 || valore % tabella != 0 ||
            valore / tabella > 10)
            continue;
        CellaGriglia &c = g.a(tabella, valore / tabella);
        // Added rather than assigned, so that rows falling on the same cell sum up.
        c.prove += q.value(2).toInt();
        c.giuste += q.value(3).toInt();
    }
    return g;
}

QList<PuntoPunteggio> punteggiDaRighe(QSqlQuery &q) {
    QList<PuntoPunteggio> punti;
    while (q.next())
        punti.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toInt(),
                      q.value(2).toInt(), q.value(3).toDouble()});
    return punti;
}

QList<Mancato> mancatiDaRighe(QSqlQuery &q) {
    QList<Mancato> elenco;
    while (q.next())
        elenco.append(
            {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    return elenco;
}

QList<GiornoGiocato> giorniDaRighe(QSqlQuery &q) {
    QList<GiornoGiocato> giorni;
    while (q.next())
        giorni.append({QDate::fromString(q.value(0).toString(), Qt::ISODate),
                       q.value(1).toLongLong(), q.value(2).toInt()});
    return giorni;
}

DatiProgressi leggiProgressi(const FonteProgressi &fonte, const std::optional<QString> &bambino,
                             int quantiMancati) {
    DatiProgressi dati;
    const auto fallito = [&] {
        if (fonte.errore().vuoto())
            return false;
        // Figures already read are dropped too, so a failure never shows as a partly filled view.
        dati = {};
        dati.errore = fonte.errore();
        return true;
    };
    dati.griglia = fonte.griglia(bambino);
    if (fallito())
        return dati;
    dati.punteggi = fonte.punteggi(bambino);
    if (fallito())
        return dati;
    dati.mancati = fonte.piuMancati(bambino, quantiMancati);
    if (fallito())
        return dati;
    dati.giorni = fonte.tempoPerGiorno(bambino);
    // Called for its effect alone: it empties the figures if the last read failed.
    fallito();
    return dati;
}

} // namespace numerillo
