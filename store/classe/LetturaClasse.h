// What a teacher reads of a class on the school's server: the classes the login may see
// (the owner's functions do the choosing from version 6 on, row-level security before),
// a class's children, the grid of children by
// tables, the class's grid of the 110 products and the products it misses most. Every
// figure is one aggregate query on the connection the calling thread opened with
// apriServer; the figures have the same types as the PC's own view.
#pragma once

#include "LetturaProgressi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace numerillo {

struct ClasseServer {
    QString id;
    QString nome;
    friend bool operator==(const ClasseServer &, const ClasseServer &) = default;
};

// One child's first drops, table by table (index 0 is the table of 1).
struct RigaClasse {
    Bambino bambino;
    std::array<CellaGriglia, 10> tabelle{};
    friend bool operator==(const RigaClasse &, const RigaClasse &) = default;
};

// What the class window shows of one class.
struct FigureClasse {
    QList<RigaClasse> righe;
    Griglia griglia;
    QList<Mancato> mancati;
};

class LetturaClasse {
public:
    explicit LetturaClasse(QString connessione);

    // By name. Empty on a failure (see errore()).
    QList<ClasseServer> classi() const;
    // Whether row-level security lets the login see the class (false also on a failure).
    bool visibile(const QString &classe) const;
    // By name.
    QList<Bambino> bambini(const QString &classe) const;
    // Every child of the class by name, also those with no drop yet.
    QList<RigaClasse> righe(const QString &classe) const;
    Griglia griglia(const QString &classe) const;
    // Most often first; ties by table, factor and value.
    QList<Mancato> piuMancati(const QString &classe, int quanti) const;

    // The PCs of the class that sent sessions before but none for a day, by name (one not
    // yet in use is not named). Empty on a server before version 5, which does not say.
    QStringList pcSilenziosi(const QString &classe) const;

    // The three together, the first drops read once for both grids.
    FigureClasse figure(const QString &classe, int quantiMancati) const;

    QString errore() const { return errore_; }

private:
    // Whether the server reads through its owner's functions (version 6); none on a failure.
    std::optional<bool> conFunzioni() const;

    QString connessione_;
    mutable QString errore_;
    mutable std::optional<bool> funzioni_;
};

} // namespace numerillo
