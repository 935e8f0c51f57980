// What the grown-up's view reads from the store: the children, the grid of first drops,
// the finished tables' scores, the products missed most and the time played per day.
// Every figure is one aggregate query; no drop is loaded one by one.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace numerillo {

struct Bambino {
    QString id;
    QString nome;
    bool predefinito = false;
    friend bool operator==(const Bambino &, const Bambino &) = default;
};

// One product of the grid: first drops of its tile and how many were right.
struct CellaGriglia {
    int prove = 0;
    int giuste = 0;
    friend bool operator==(const CellaGriglia &, const CellaGriglia &) = default;
};

// Tables 1-10 by factors 0-10.
struct Griglia {
    std::array<CellaGriglia, 110> celle{};
    CellaGriglia &a(int tabella, int fattore) {
        return celle[size_t((tabella - 1) * 11 + fattore)];
    }
    const CellaGriglia &a(int tabella, int fattore) const {
        return celle[size_t((tabella - 1) * 11 + fattore)];
    }
};

// The finished tables of one table on one local day: how many and their mean score.
struct PuntoPunteggio {
    QDate giorno;
    int tabella = 0;
    int quante = 0;
    double mediaDecimi = 0; // 0-100, tenths of the 0-10 score
    friend bool operator==(const PuntoPunteggio &, const PuntoPunteggio &) = default;
};

// Wrong drops of the tile `valore` on the slot tabella x fattore.
struct Mancato {
    int tabella = 0;
    int fattore = 0;
    int valore = 0;
    int volte = 0;
    friend bool operator==(const Mancato &, const Mancato &) = default;
};

// Time played on one local day: each session counts from its start to its end, or to its
// last drop when its end was never written (the game was killed), on the day it began.
struct GiornoGiocato {
    QDate giorno;
    qint64 durataMs = 0;
    int sessioni = 0;
    friend bool operator==(const GiornoGiocato &, const GiornoGiocato &) = default;
};

// "una volta", "due volte" ... "dieci volte", then figures: "11 volte".
QString volteInParole(int volte);
// "7 X 8: dato 54 tre volte".
QString testoMancato(const Mancato &m);
// "1 ora e 5 minuti", "25 minuti", "meno di un minuto".
QString testoDurata(qint64 ms);

// Reads through an open connection of the calling thread (see apriArchivio). `bambino`
// empty: every child together.
class LetturaProgressi {
public:
    explicit LetturaProgressi(QString connessione);

    // The default child first, then the others by name. Empty on a failure.
    QList<Bambino> bambini() const;
    Griglia griglia(const std::optional<QString> &bambino) const;
    // By day, then table.
    QList<PuntoPunteggio> punteggi(const std::optional<QString> &bambino) const;
    // Most often first; ties by table, factor and value.
    QList<Mancato> piuMancati(const std::optional<QString> &bambino, int quanti) const;
    // By day.
    QList<GiornoGiocato> tempoPerGiorno(const std::optional<QString> &bambino) const;

    // The last query's error, empty when it went well.
    QString errore() const { return errore_; }

private:
    QString connessione_;
    mutable QString errore_;
};

} // namespace numerillo
