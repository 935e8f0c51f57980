/*
 * Prints the sections in a fixed order on a `Foglio`, which tracks the height used and asks the
 * printer for new pages. The painter is scaled once, so that all sizes and positions are in units
 * of 1/720 of the printable width whatever the printer's resolution. Text goes through `riga`,
 * while the grid and the chart first reserve their height with `spazio` and are then drawn by the
 * same functions as on screen. A failed page turn stops the drawing that follows and makes the
 * result false.
 */
#include "StampaProgressi.h"

#include "DisegnoProgressi.h"
#include "Foglio.h"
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
    const QSizeF pagina = stampante.pageRect(QPrinter::DevicePixel).size();
    // A page of 4800 by 7200 device pixels gives a scale of 4800 / 720 = 6.67, and the sheet is
    // then 7200 / 6.67 = 1080 units high.
    const double scala = pagina.width() / LarghezzaLogica;
    pittore.scale(scala, scala);
    Foglio foglio(pittore, pagina.height() / scala, [&stampante] { return stampante.newPage(); });
    const QColor blu(0x00, 0x00, 0x80);

    // A long name is cut to the page's width rather than run off its edge.
    const QFont titolo = arial(24, true);
    foglio.riga(QFontMetricsF(titolo).elidedText(
                    QStringLiteral("Numerillo - Progressi di %1").arg(dati.nome), Qt::ElideRight,
                    LarghezzaLogica),
                titolo, blu);
    foglio.riga(QStringLiteral("Stampato il ") + dataStampa(quando), arial(14));
    foglio.scendi(12);

    foglio.riga(QStringLiteral("Giuste al primo tentativo"), arial(17, true), blu);
    const double altoGriglia = LarghezzaLogica * 0.62;
    // `spazio` may turn the page and go back to the top, so `foglio.y()` has to be read after it.
    if (foglio.spazio(altoGriglia))
        disegnaGriglia(pittore, QRectF(0, foglio.y(), LarghezzaLogica, altoGriglia), dati.griglia);
    // `spazio` only makes room; the height of a block has to be added by hand, with a gap of 16.
    foglio.scendi(altoGriglia + 16);

    foglio.riga(QStringLiteral("Punteggi delle tabelline finite"), arial(17, true), blu);
    const double altoGrafico = LarghezzaLogica * 0.4;
    if (foglio.spazio(altoGrafico))
        disegnaGrafico(pittore, QRectF(0, foglio.y(), LarghezzaLogica, altoGrafico), dati.punteggi,
                       0);
    foglio.scendi(altoGrafico + 16);

    const QFont corpo = arial(14);
    foglio.riga(QStringLiteral("Sbagliati più spesso"), arial(17, true), blu);
    if (dati.mancati.isEmpty())
        foglio.riga(QStringLiteral("Nessun errore finora."), corpo);
    for (const Mancato &m : dati.mancati)
        foglio.riga(testoMancato(m), corpo);
    foglio.scendi(12);
    foglio.riga(QStringLiteral("Tempo di gioco per giorno"), arial(17, true), blu);
    foglio.riga(QStringLiteral("(ogni partita dall'inizio alla fine, o fino all'ultima risposta)"),
                arial(12), QColor(0x40, 0x40, 0x40));
    if (dati.giorni.isEmpty())
        foglio.riga(QStringLiteral("Nessuna partita finora."), corpo);
    // Walked from the last day in the list back to the first.
    for (auto g = dati.giorni.crbegin(); g != dati.giorni.crend(); ++g)
        foglio.riga(testoGiorno(*g), corpo);

    bool riuscito = foglio.intero();
    // `end()` comes first in the condition so that the job is closed even when a page was lost;
    // the printer's state is read after that, to catch errors raised on closing.
    riuscito = pittore.end() && riuscito;
    return riuscito && stampante.printerState() != QPrinter::Error;
}

} // namespace numerillo
