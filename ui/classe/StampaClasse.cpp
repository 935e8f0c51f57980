/*
 * Lays a class out on paper from top to bottom: title, children by tables, grid of products, most
 * missed products. The drawing keeps a running height and asks a callback for a new page when the
 * next block does not fit, so it needs no printer itself. The printing function opens the painter,
 * scales it and supplies that callback. Once a page cannot be turned, nothing more is drawn.
 */
#include "StampaClasse.h"

#include "DisegnoProgressi.h"
#include "StampaProspetto.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace numerillo {

namespace {

const QColor BluNotte(0x00, 0x00, 0x80);

} // namespace

bool disegnaClasse(QPainter &pittore, double altezza, const ClasseDaStampare &dati,
                   const QDateTime &quando, const std::function<bool()> &nuovaPagina) {
    constexpr double W = LarghezzaPaginaClasse;
    bool avanti = true;
    double y = 0;
    // A new page when `alto` does not fit; false once the pages end.
    const auto spazio = [&](double alto) {
        // At the top of a page a block is drawn even if too tall, since another page would not
        // help. On a page 1000 tall, a row of 26 at 990 would reach 1016, so the page is turned.
        if (y > 0 && y + alto > altezza) {
            // After one failure the callback is not called again.
            avanti = avanti && nuovaPagina();
            y = 0;
        }
        return avanti;
    };
    const auto riga = [&](const QString &testo, const QFont &f, QColor colore = Qt::black) {
        const QFontMetricsF m(f);
        if (!spazio(m.height()))
            return;
        pittore.setFont(f);
        pittore.setPen(colore);
        // drawText takes a point on the baseline, hence the ascent added to y.
        pittore.drawText(QPointF(0, y + m.ascent()), testo);
        y += m.lineSpacing();
    };

    riga(QStringLiteral("Numerillo - Classe %1").arg(dati.nome), arial(24, true), BluNotte);
    riga(QStringLiteral("Stampato il ") + dataStampa(quando), arial(14));
    y += 12;

    // The children by tables: the names in a column, ten cells beside each; the tables'
    // heading again on each new page.
    riga(QStringLiteral("Bambini per tabellina (giuste al primo tentativo)"), arial(17, true),
         BluNotte);
    const double colonnaNomi = 180;
    // (720 - 180) / 10 makes columns 54 wide; table 7 starts at 180 + 6 * 54 = 504.
    const double w = (W - colonnaNomi) / 10.0;
    const double h = 26;
    const auto testataTabelle = [&] {
        pittore.setFont(arial(13, true));
        pittore.setPen(BluNotte);
        pittore.drawText(QRectF(0, y, colonnaNomi - 8, h), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Tabellina del"));
        for (int t = 1; t <= 10; ++t)
            pittore.drawText(QRectF(colonnaNomi + (t - 1) * w, y, w, h), Qt::AlignCenter,
                             QString::number(t));
        y += h;
    };
    // Room for two rows keeps the heading together with the first child.
    if (spazio(h * 2))
        testataTabelle();
    if (dati.righe.isEmpty())
        riga(QStringLiteral("Nessun bambino in questa classe."), arial(14));
    for (const RigaClasse &r : dati.righe) {
        if (!avanti)
            break;
        // The same test as in spazio, made here because a turned page needs the heading again
        // before the row.
        if (y > 0 && y + h > altezza) {
            if (!spazio(h))
                break;
            testataTabelle();
        }
        const QFont nome = arial(13);
        pittore.setFont(nome);
        pittore.setPen(Qt::black);
        pittore.drawText(
            QRectF(0, y, colonnaNomi - 8, h), Qt::AlignRight | Qt::AlignVCenter,
            QFontMetricsF(nome).elidedText(r.bambino.nome, Qt::ElideRight, colonnaNomi - 8));
        for (int t = 1; t <= 10; ++t)
            disegnaCella(pittore, QRectF(colonnaNomi + (t - 1) * w, y, w, h),
                         r.tabelle[size_t(t - 1)], false);
        y += h;
    }
    y += 16;

    riga(QStringLiteral("Giuste al primo tentativo, tutta la classe"), arial(17, true), BluNotte);
    const double altoGriglia = W * 0.62;
    if (spazio(altoGriglia)) {
        disegnaGriglia(pittore, QRectF(0, y, W, altoGriglia), dati.griglia);
        y += altoGriglia + 16;
    }

    const QFont corpo = arial(14);
    riga(QStringLiteral("Sbagliati più spesso dalla classe"), arial(17, true), BluNotte);
    if (dati.mancati.isEmpty())
        riga(QStringLiteral("Nessun errore finora."), corpo);
    for (const Mancato &m : dati.mancati)
        riga(testoMancato(m), corpo);
    return avanti;
}

bool stampaClasse(QPrinter &stampante, const ClasseDaStampare &dati, const QDateTime &quando) {
    QPainter pittore;
    if (!pittore.begin(&stampante))
        return false;
    const QSizeF pagina = stampante.pageRect(QPrinter::DevicePixel).size();
    // A printable area of 4800 by 6600 device pixels gives a scale of 6.67 and a page 990 units
    // tall.
    const double scala = pagina.width() / LarghezzaPaginaClasse;
    pittore.scale(scala, scala);
    bool riuscito = disegnaClasse(pittore, pagina.height() / scala, dati, quando,
                                  [&stampante] { return stampante.newPage(); });
    // end() stands first so that the painter is closed even after a failed page; the printer's
    // state is read after that.
    riuscito = pittore.end() && riuscito;
    return riuscito && stampante.printerState() != QPrinter::Error;
}

} // namespace numerillo
