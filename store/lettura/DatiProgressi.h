// The figures of the grown-up's views, the same whether they come from a PC's own store or
// from the school's server: the children, the grid of first drops, the finished tables'
// scores, the products missed most and the time played per day.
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
    bool ripasso = false; // review boards in place of random tables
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

// A failed read of the figures, as its source says it: the local store's (where, and
// SQLite's code) or the school's server's (the driver's words). ui/parole tells it.
struct ErroreLettura {
    enum class Fonte { Nessuna, Archivio, Server };
    Fonte fonte = Fonte::Nessuna;
    QString percorso;
    int codiceSqlite = 0;
    QString testo; // the driver's words

    bool vuoto() const { return fonte == Fonte::Nessuna; }
    // The server's words; none when the driver gave none, as a failure it did not report.
    static ErroreLettura server(const QString &testo) {
        return testo.isEmpty() ? ErroreLettura{} : ErroreLettura{Fonte::Server, {}, 0, testo};
    }
};

// Everything one view shows of a child (or of every child).
struct DatiProgressi {
    Griglia griglia;
    QList<PuntoPunteggio> punteggi;
    QList<Mancato> mancati;
    QList<GiornoGiocato> giorni;
    ErroreLettura errore; // none when every query went well
    // For a child with Ripasso on, the products due today (indices as Prodotto::indice);
    // none for any other child. Read by the teacher's view of a child.
    std::optional<QList<int>> dovuti;
    // Rows on the school's server whose times no clock gives (kept from before it checked
    // its rows): left out of the figures, and counted here. Always 0 on a PC.
    int righeStrane = 0;
};

} // namespace numerillo
