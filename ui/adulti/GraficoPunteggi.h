// The chart of the finished tables' scores over time, painted here (see DisegnoProgressi),
// with a text a screen reader can say in its place.
#pragma once

#include "LetturaProgressi.h"

#include <QWidget>

namespace numerillo {

class GraficoPunteggi final : public QWidget {
public:
    explicit GraficoPunteggi(QWidget *genitore = nullptr);
    // `tabella` 0: every table.
    void mostra(const QList<PuntoPunteggio> &punti, int tabella);
    QSize sizeHint() const override { return {460, 300}; }

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QList<PuntoPunteggio> punti_;
    int tabella_ = 0;
};

// "2 tabelline finite dal 14 dicembre 2026 al 15 dicembre 2026; media 8,7; l'ultimo giorno
// 8,5."
QString descriviPunteggi(const QList<PuntoPunteggio> &punti, int tabella);

} // namespace numerillo
