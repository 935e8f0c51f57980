// The figures of one child (or of every child) as the grown-up's views show them: the grid
// of products right at the first try with its legend, the finished tables' scores over
// time with the table chosen, the products missed most and the time played per day. The
// PC's window fills it from its store, the teacher's view of a child from the server.
#pragma once

#include "DatiProgressi.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;

namespace numerillo {

class GrigliaProdotti;
class GraficoPunteggi;

class FigureProgressi final : public QWidget {
public:
    explicit FigureProgressi(QWidget *genitore = nullptr);

    void mostra(const DatiProgressi &dati);
    // Nothing shown: the store or the server is not there.
    void svuota();
    // Marks the products due for review of a child with Ripasso on (indices as Prodotto's),
    // and says what the mark means; the next `mostra` takes them off.
    void segnaRipasso(const QList<int> &dovuti);
    // Enabled with the figures, or not.
    void abilita(bool si);

    const DatiProgressi &dati() const { return dati_; }

    QComboBox *sceltaTabella() const { return sceltaTabella_; }
    GrigliaProdotti *griglia() const { return griglia_; }
    QLabel *notaGriglia() const { return notaGriglia_; }
    GraficoPunteggi *grafico() const { return grafico_; }
    QListWidget *mancati() const { return mancati_; }
    QListWidget *giorni() const { return giorni_; }

private:
    DatiProgressi dati_;
    QComboBox *sceltaTabella_;
    GrigliaProdotti *griglia_;
    QLabel *notaGriglia_;
    GraficoPunteggi *grafico_;
    QListWidget *mancati_;
    QListWidget *giorni_;
};

} // namespace numerillo
