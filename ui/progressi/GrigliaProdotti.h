// The grid of the 110 products on screen: one focusable cell per product, named for screen
// readers ("7 X 8: 67% giuste su 3"), moved through with the arrows.
#pragma once

#include "LetturaProgressi.h"

#include <QList>
#include <QWidget>

namespace numerillo {

class CellaProdotto final : public QWidget {
public:
    CellaProdotto(int tabella, int fattore, QWidget *genitore);
    void mostra(const CellaGriglia &c);
    const CellaGriglia &cella() const { return cella_; }
    int tabella() const { return tabella_; }
    int fattore() const { return fattore_; }

protected:
    void paintEvent(QPaintEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    int tabella_;
    int fattore_;
    CellaGriglia cella_;
};

// The colour scale and the hatched mark of too few tries, under the grid.
class LegendaGriglia final : public QWidget {
public:
    explicit LegendaGriglia(QWidget *genitore = nullptr);
    QSize sizeHint() const override { return {560, 46}; }

protected:
    void paintEvent(QPaintEvent *evento) override;
};

class GrigliaProdotti final : public QWidget {
public:
    explicit GrigliaProdotti(QWidget *genitore = nullptr);
    void mostra(const Griglia &g);
    CellaProdotto *cella(int tabella, int fattore) const;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void rendiCorrente(CellaProdotto *c);

    QList<CellaProdotto *> celle_;
    CellaProdotto *corrente_ = nullptr;
};

} // namespace numerillo
