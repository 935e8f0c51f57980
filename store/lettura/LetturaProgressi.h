// What the grown-up's view reads from the store: the children, the grid of first drops,
// the finished tables' scores, the products missed most and the time played per day.
// Every figure is one aggregate query; no drop is loaded one by one.
#pragma once

#include "FonteProgressi.h"

#include <QList>
#include <QString>
#include <optional>

namespace numerillo {

// "una volta", "due volte" ... "dieci volte", then figures: "11 volte".
QString volteInParole(int volte);
// "7 X 8: dato 54 tre volte".
QString testoMancato(const Mancato &m);
// "1 ora e 5 minuti", "25 minuti", "meno di un minuto".
QString testoDurata(qint64 ms);

// Reads through an open connection of the calling thread (see apriArchivio). `bambino`
// empty: every child together.
class LetturaProgressi final : public FonteProgressi {
public:
    explicit LetturaProgressi(QString connessione);

    // The default child first, then the others by name. Empty on a failure.
    QList<Bambino> bambini() const;
    Griglia griglia(const std::optional<QString> &bambino) const override;
    // By day, then table.
    QList<PuntoPunteggio> punteggi(const std::optional<QString> &bambino) const override;
    // Most often first; ties by table, factor and value.
    QList<Mancato> piuMancati(const std::optional<QString> &bambino, int quanti) const override;
    // By day.
    QList<GiornoGiocato> tempoPerGiorno(const std::optional<QString> &bambino) const override;

    // The rows this PC's school server refused, set aside in the store; 0 on a PC that
    // sends to no server.
    int righeRifiutate() const;

    // The last query's error, none when it went well.
    ErroreLettura errore() const override { return errore_; }

private:
    QString connessione_;
    mutable ErroreLettura errore_;
};

} // namespace numerillo
