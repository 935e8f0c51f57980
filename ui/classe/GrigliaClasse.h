// A class's children by tables 1-10 on screen: one focusable cell per child and table with
// its share of right first drops, in the colours of the products' grid, named for screen
// readers ("Anna, tabellina del 7: 67% giuste su 12"), moved through with the arrows.
#pragma once

#include "GrigliaCelle.h"
#include "LetturaClasse.h"

#include <functional>

namespace numerillo {

// A child's cell: its row counts children from 0, its column is the table.
using CellaClasse = CellaFigura;

// "Anna, tabellina del 7: 67% giuste su 12", "..., 2 prove, troppo poche", "..., nessuna prova".
QString nomeCellaClasse(const QString &bambino, int tabella, const CellaGriglia &c);

// The child whose cell was visited last is the one chosen: a click on his name or anywhere
// on his row chooses him too (the focus goes to his cell of the table in use, so the keyboard
// goes on from the child shown chosen). A double-click on a cell or a name, or Enter on a
// cell, asks for that child's own view.
class GrigliaClasse final : public GrigliaCelle {
public:
    explicit GrigliaClasse(QWidget *genitore = nullptr);
    void mostra(const QList<RigaClasse> &righe);
    // The name at the start of `riga`.
    QWidget *nome(int riga) const { return nomi_.value(riga); }

    // The chosen child's row; -1 when the class has none.
    int rigaScelta() const { return corrente() ? corrente()->riga() : -1; }
    // Makes `riga`'s cell of the same table the chosen one (without taking the focus).
    void scegliRiga(int riga);
    // Called with the row whose view is asked for.
    void quandoAperta(std::function<void(int riga)> fatto) { aperta_ = std::move(fatto); }
    // Called with the row of the child chosen, each time another is.
    void quandoScelta(std::function<void(int riga)> fatto) { scelta_ = std::move(fatto); }

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void correnteCambiata(CellaFigura *prima, CellaFigura *ora) override;
    bool apri(CellaFigura *c) override;

private:
    // The row of children under `punto` (the grid's own coordinates); -1 on none.
    int rigaIn(const QPoint &punto) const;

    QList<QWidget *> nomi_;         // each row's name, the chosen one marked
    QList<QWidget *> intestazioni_; // the tables' numbers and the names, remade with each class
    std::function<void(int)> aperta_;
    std::function<void(int)> scelta_;
};

} // namespace numerillo
