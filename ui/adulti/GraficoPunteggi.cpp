/*
 * Shows the score chart as a widget and puts the same data into words for screen readers and the
 * tooltip. mostra stores the points and the table, rewrites the description and asks for a
 * repaint; paintEvent later draws from the stored values.
 */
#include "GraficoPunteggi.h"

#include "DisegnoProgressi.h"

#include <QLocale>
#include <QPainter>

namespace numerillo {

GraficoPunteggi::GraficoPunteggi(QWidget *genitore) : QWidget(genitore) {
    setAccessibleName(QStringLiteral("Punteggi delle tabelline finite"));
    setFocusPolicy(Qt::TabFocus); // so that a screen reader user can land on its summary
    setMinimumSize(320, 220);
    // Gives the empty chart its description from the start, before any data arrives.
    mostra({}, 0);
}

void GraficoPunteggi::mostra(const QList<PuntoPunteggio> &punti, int tabella) {
    punti_ = punti;
    tabella_ = tabella;
    setAccessibleDescription(descriviPunteggi(punti_, tabella_));
    setToolTip(accessibleDescription());
    update();
}

void GraficoPunteggi::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    pittore.fillRect(rect(), QColor(0xFF, 0xFB, 0xF0));
    // Inset by 4 pixels, so the focus frame, 3 pixels wide at the edge, does not cover the chart.
    disegnaGrafico(pittore, QRectF(rect()).adjusted(4, 4, -4, -4), punti_, tabella_);
    if (hasFocus()) {
        pittore.setPen(QPen(QColor(0xFF, 0xD5, 0x00), 3));
        pittore.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// Sums up the chosen table, or every table for 0, in one pass. The points must be in day order,
// since the first and last ones that match give the dates.
QString descriviPunteggi(const QList<PuntoPunteggio> &punti, int tabella) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    int quante = 0;
    double somma = 0;
    QDate primo, ultimo;
    int quanteUltimo = 0;
    double sommaUltimo = 0;
    for (const PuntoPunteggio &p : punti) {
        if (tabella != 0 && p.tabella != tabella)
            continue;
        if (!primo.isValid())
            primo = p.giorno;
        // A new day restarts the second pair of totals, so after the loop they hold the last day
        // alone.
        if (p.giorno != ultimo) {
            ultimo = p.giorno;
            quanteUltimo = 0;
            sommaUltimo = 0;
        }
        quante += p.quante;
        somma += p.mediaDecimi * p.quante;
        quanteUltimo += p.quante;
        sommaUltimo += p.mediaDecimi * p.quante;
    }
    // Also keeps the divisions below from running on a zero count.
    if (quante == 0)
        return QStringLiteral("Nessuna tabellina finita finora.");
    const QString formato = QStringLiteral("d MMMM yyyy");
    const auto voto = [&](double decimi) {
        return italiano.toString(decimi / 10.0, 'f', 1);
    };
    const QString cosa = quante == 1 ? QStringLiteral("1 tabellina finita")
                                     : QStringLiteral("%1 tabelline finite").arg(quante);
    const QString quando =
        primo == ultimo
            ? QStringLiteral("il %1").arg(italiano.toString(primo, formato))
            : QStringLiteral("dal %1 al %2")
                  .arg(italiano.toString(primo, formato), italiano.toString(ultimo, formato));
    // Both means are weighted by count and voto turns tenths into a score: 2 tables at 80 and 1 at
    // 50 give 70 tenths, written "7,0" in Italian.
    return QStringLiteral("%1 %2; punteggio medio %3; l'ultimo giorno %4.")
        .arg(cosa, quando, voto(somma / quante), voto(sommaUltimo / quanteUltimo));
}

} // namespace numerillo
