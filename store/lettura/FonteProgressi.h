// Where a view's figures of a child come from: the PC's own store (LetturaProgressi) or the
// school's server (LetturaBambino). Each reads through a connection of the calling thread.
#pragma once

#include "DatiProgressi.h"

#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

class QSqlQuery;

namespace numerillo {

class FonteProgressi {
public:
    virtual ~FonteProgressi() = default;

    // `bambino` empty: every child the source holds.
    virtual Griglia griglia(const std::optional<QString> &bambino) const = 0;
    // By day, then table.
    virtual QList<PuntoPunteggio> punteggi(const std::optional<QString> &bambino) const = 0;
    // Most often first; ties by table, factor and value.
    virtual QList<Mancato> piuMancati(const std::optional<QString> &bambino, int quanti) const = 0;
    // By day.
    virtual QList<GiornoGiocato> tempoPerGiorno(const std::optional<QString> &bambino) const = 0;

    // The last query's error, none when it went well.
    virtual ErroreLettura errore() const = 0;
};

// Prepares `sql` forward-only, binds each value given that is not null and whose
// placeholder `sql` names, and runs it; false, with the driver's reason in `errore`, on a
// failure. The same for the PC's store and the school's server.
bool eseguiLettura(QSqlQuery &q, const QString &sql,
                   std::initializer_list<std::pair<const char *, QVariant>> valori,
                   QString &errore);

// A figure's query rows into the figure, the same for every source; the columns:
Griglia grigliaDaRighe(QSqlQuery &q);                // tabella, valore, prove, giuste
QList<PuntoPunteggio> punteggiDaRighe(QSqlQuery &q); // giorno (ISO), tabella, quante, media
QList<Mancato> mancatiDaRighe(QSqlQuery &q);         // tabella, fattore, valore, volte
QList<GiornoGiocato> giorniDaRighe(QSqlQuery &q);    // giorno (ISO), ms, partite

// The four figures together; `errore` is the first failure's, and the figures then empty.
DatiProgressi leggiProgressi(const FonteProgressi &fonte, const std::optional<QString> &bambino,
                             int quantiMancati);

} // namespace numerillo
