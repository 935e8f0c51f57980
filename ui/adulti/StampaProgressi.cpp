/*
 * Prints the progress top to bottom with one painter, in a space 720 units wide whatever the
 * printer's resolution. The height used so far, `y`, is shared by two lambdas: `spazio` starts a
 * new page when a block would not fit, and `riga` prints a line and moves down. Failures along the
 * way gather in `riuscito` and are returned at the end.
 */
#include "StampaProgressi.h"

#include "DisegnoProgressi.h"
#include "StampaProspetto.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

namespace numerillo {

namespace {

// The page is drawn in screen-like pixels: this many across the printable width.
constexpr double LarghezzaLogica = 720;

} // namespace

QString testoGiorno(const GiornoGiocato &g) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QString partite = g.sessioni == 1 ? QStringLiteral("1 partita")
                                            : QStringLiteral("%1 partite").arg(g.sessioni);
    return QStringLiteral("%1: %2, %3")
        .arg(italiano.toString(g.giorno, QStringLiteral("dddd d MMMM yyyy")),
             testoDurata(g.durataMs), partite);
}

bool stampaProgressi(QPrinter &stampante, const ProgressiDaStampare &dati,
                     const QDateTime &quando) {
    QPainter pittore;
    if (!pittore.begin(&stampante))
        return false;
    // A printable area of 7200 by 10000 device pixels gives a scale of 10 and a height of 1000
    // units; from here on all measures are in those units.
    const QSizeF pagina = stampante.pageRect(QPrinter::DevicePixel).size();
    const double scala = pagina.width() / LarghezzaLogica;
    pittore.scale(scala, scala);
    const double altezza = pagina.height() / scala;
    bool riuscito = true;
    double y = 0;

    // With y at 0 no page is turned, so a block taller than the paper does not leave a blank sheet
    // before it. Callers must read y after this call, since it may have gone back to 0.
    const auto spazio = [&](double alto) {
        if (y > 0 && y + alto > altezza) {
            // newPage() stands first so that it is called even after an earlier failure.
            riuscito = stampante.newPage() && riuscito;
            y = 0;
        }
    };
    const auto riga = [&](const QString &testo, const QFont &f, QColor colore = Qt::black) {
        const QFontMetricsF m(f);
        spazio(m.height());
        pittore.setFont(f);
        pittore.setPen(colore);
        // drawText takes the baseline, so the ascent is added to keep the top of the letters at y.
        pittore.drawText(QPointF(0, y + m.ascent()), testo);
        y += m.lineSpacing();
    };

    // A long name is cut to the page's width rather than run off its edge.
    const QFont titolo = arial(24, true);
    riga(QFontMetricsF(titolo).elidedText(
             QStringLiteral("Numerillo - Progressi di %1").arg(dati.nome), Qt::ElideRight,
             LarghezzaLogica),
         titolo, QColor(0x00, 0x00, 0x80));
    riga(QStringLiteral("Stampato il ") + dataStampa(quando), arial(14));
    y += 12;

    riga(QStringLiteral("Giuste al primo tentativo"), arial(17, true), QColor(0x00, 0x00, 0x80));
    // 720 * 0.62 = 446.4 units, reserved whole before drawing so that the grid is not split
    // between two pages.
    const double altoGriglia = LarghezzaLogica * 0.62;
    spazio(altoGriglia);
    disegnaGriglia(pittore, QRectF(0, y, LarghezzaLogica, altoGriglia), dati.griglia);
    y += altoGriglia + 16;

    riga(QStringLiteral("Punteggi delle tabelline finite"), arial(17, true),
         QColor(0x00, 0x00, 0x80));
    const double altoGrafico = LarghezzaLogica * 0.4;
    spazio(altoGrafico);
    disegnaGrafico(pittore, QRectF(0, y, LarghezzaLogica, altoGrafico), dati.punteggi, 0);
    y += altoGrafico + 16;

    const QFont corpo = arial(14);
    riga(QStringLiteral("Sbagliati più spesso"), arial(17, true), QColor(0x00, 0x00, 0x80));
    if (dati.mancati.isEmpty())
        riga(QStringLiteral("Nessun errore finora."), corpo);
    for (const Mancato &m : dati.mancati)
        riga(testoMancato(m), corpo);
    y += 12;
    riga(QStringLiteral("Tempo di gioco per giorno"), arial(17, true), QColor(0x00, 0x00, 0x80));
    riga(QStringLiteral("(ogni partita dall'inizio alla fine, o fino all'ultima risposta)"),
         arial(12), QColor(0x40, 0x40, 0x40));
    if (dati.giorni.isEmpty())
        riga(QStringLiteral("Nessuna partita finora."), corpo);
    // Walked backwards: the last day in the list is printed first.
    for (auto g = dati.giorni.crbegin(); g != dati.giorni.crend(); ++g)
        riga(testoGiorno(*g), corpo);

    // The painter is ended by hand because finishing the job can fail too; end() comes first so
    // that it runs in any case, and the printer's state is read after it.
    riuscito = pittore.end() && riuscito;
    return riuscito && stampante.printerState() != QPrinter::Error;
}

} // namespace numerillo
