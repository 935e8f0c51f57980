// The grids of the grown-ups' windows (the 110 products, a class's children by table): one
// focusable cell per place, painted as its share of right first drops and named for screen
// readers, moved through with the arrows. One cell at a time is in the Tab chain, the one
// last visited, so that Tab crosses a grid in one step.
#pragma once

#include "DatiProgressi.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace numerillo {

class CellaFigura final : public QWidget {
public:
    CellaFigura(int riga, int colonna, QWidget *genitore);
    // What the cell shows, and its name for screen readers and tooltip.
    void mostra(const CellaGriglia &c, const QString &nome);
    // A product due for review (Ripasso) bears a mark in its corner.
    void setSegnata(bool segnata);
    bool segnata() const { return segnata_; }
    const CellaGriglia &cella() const { return cella_; }
    int riga() const { return riga_; }
    int colonna() const { return colonna_; }

protected:
    void paintEvent(QPaintEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    int riga_;
    int colonna_;
    CellaGriglia cella_;
    bool segnata_ = false;
};

class GrigliaCelle : public QWidget {
public:
    // Null outside the grid.
    CellaFigura *cella(int riga, int colonna) const;
    int righe() const { return int(celle_.size()) / colonne(); }

protected:
    // Rows count from `primaRiga`; columns run from `primaColonna` to `ultimaColonna`.
    GrigliaCelle(const QString &nome, int primaRiga, int primaColonna, int ultimaColonna,
                 QWidget *genitore);

    QGridLayout *layoutCelle() const { return layout_; }
    // A heading of the grid, in the game's blue.
    QLabel *intestazione(const QString &testo, int rigaLayout, int colonnaLayout,
                         Qt::Alignment allineamento, int pixel, const QString &stile);
    // The next cell, row by row, at its place in the layout.
    CellaFigura *nuovaCella(int rigaLayout, int colonnaLayout);
    // Deletes every cell.
    void svuota();

    CellaFigura *corrente() const { return corrente_; }
    void rendiCorrente(CellaFigura *c);
    // `prima` (null at first) gives way to `ora` as the cell in the Tab chain.
    virtual void correnteCambiata(CellaFigura *prima, CellaFigura *ora);
    // A double-click or Enter on `c`; false when the grid opens nothing.
    virtual bool apri(CellaFigura *c);

    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    int colonne() const { return ultimaColonna_ - primaColonna_ + 1; }

    QGridLayout *layout_;
    int primaRiga_;
    int primaColonna_;
    int ultimaColonna_;
    QList<CellaFigura *> celle_;
    CellaFigura *corrente_ = nullptr;
};

} // namespace numerillo
