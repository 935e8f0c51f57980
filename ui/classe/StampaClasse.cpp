/*
 * Lays out a class report over one or more pages and sends it to a printer. stampaClasse opens the
 * painter, scales it to the page width and passes disegnaClasse a callback that turns the page.
 * disegnaClasse then writes the sections from top to bottom through a single Foglio, whose current
 * height they all share, so the order of the calls is the order on paper.
 */
#include "StampaClasse.h"

#include "DisegnoProgressi.h"
#include "Foglio.h"
#include "StampaProspetto.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace numerillo {

namespace {

const QColor BluNotte(0x00, 0x00, 0x80);

} // namespace

namespace {

// The children by tables: the names in a column, ten cells beside each; the tables'
// heading again on each new page.
void disegnaBambini(Foglio &foglio, const QList<RigaClasse> &righe) {
    QPainter &pittore = foglio.pittore();
    const double colonnaNomi = 180;
    // The ten cells share what the names leave: (720 - 180) / 10 = 54 units each.
    const double w = (LarghezzaPaginaClasse - colonnaNomi) / 10.0;
    const double h = 26;
    const auto testataTabelle = [&] {
        pittore.setFont(arial(13, true));
        pittore.setPen(BluNotte);
        pittore.drawText(QRectF(0, foglio.y(), colonnaNomi - 8, h),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tabellina del"));
        for (int t = 1; t <= 10; ++t)
            pittore.drawText(QRectF(colonnaNomi + (t - 1) * w, foglio.y(), w, h), Qt::AlignCenter,
                             QString::number(t));
        foglio.scendi(h);
    };
    // Room for two rows, 52 units, so that the heading is not left alone at the foot of a page.
    if (foglio.spazio(h * 2))
        testataTabelle();
    if (righe.isEmpty())
        foglio.riga(QStringLiteral("Nessun bambino in questa classe."), arial(14));
    for (const RigaClasse &r : righe) {
        if (!foglio.intero())
            break;
        // Asked before spazio, whose true result alone would not tell whether the heading must be
        // drawn again.
        if (foglio.nonCiSta(h)) {
            if (!foglio.spazio(h))
                break;
            testataTabelle();
        }
        // Set again for each row, since testataTabelle leaves a bold font and a blue pen.
        const QFont nome = arial(13);
        pittore.setFont(nome);
        pittore.setPen(Qt::black);
        pittore.drawText(
            QRectF(0, foglio.y(), colonnaNomi - 8, h), Qt::AlignRight | Qt::AlignVCenter,
            QFontMetricsF(nome).elidedText(r.bambino.nome, Qt::ElideRight, colonnaNomi - 8));
        // Table t is at index t - 1: table 7 reads r.tabelle[6] and starts at 180 + 6 * 54 = 504.
        for (int t = 1; t <= 10; ++t)
            disegnaCella(pittore, QRectF(colonnaNomi + (t - 1) * w, foglio.y(), w, h),
                         r.tabelle[size_t(t - 1)], false);
        foglio.scendi(h);
    }
}

} // namespace

bool disegnaClasse(QPainter &pittore, double altezza, const ClasseDaStampare &dati,
                   const QDateTime &quando, const std::function<bool()> &nuovaPagina) {
    constexpr double W = LarghezzaPaginaClasse;
    Foglio foglio(pittore, altezza, nuovaPagina);
    foglio.riga(QStringLiteral("Numerillo - Classe %1").arg(dati.nome), arial(24, true), BluNotte);
    foglio.riga(QStringLiteral("Stampato il ") + dataStampa(quando), arial(14));
    foglio.scendi(12);

    foglio.riga(QStringLiteral("Bambini per tabellina (giuste al primo tentativo)"),
                arial(17, true), BluNotte);
    disegnaBambini(foglio, dati.righe);
    foglio.scendi(16);

    foglio.riga(QStringLiteral("Giuste al primo tentativo, tutta la classe"), arial(17, true),
                BluNotte);
    // 720 * 0.62 = 446.4 units, requested as one block because the grid is drawn in one go.
    const double altoGriglia = W * 0.62;
    if (foglio.spazio(altoGriglia)) {
        disegnaGriglia(pittore, QRectF(0, foglio.y(), W, altoGriglia), dati.griglia);
        foglio.scendi(altoGriglia + 16);
    }

    const QFont corpo = arial(14);
    foglio.riga(QStringLiteral("Sbagliati più spesso dalla classe"), arial(17, true), BluNotte);
    if (dati.mancati.isEmpty())
        foglio.riga(QStringLiteral("Nessun errore finora."), corpo);
    for (const Mancato &m : dati.mancati)
        foglio.riga(testoMancato(m), corpo);
    return foglio.intero();
}

bool stampaClasse(QPrinter &stampante, const ClasseDaStampare &dati, const QDateTime &quando) {
    QPainter pittore;
    if (!pittore.begin(&stampante))
        return false;
    const QSizeF pagina = stampante.pageRect(QPrinter::DevicePixel).size();
    const double scala = pagina.width() / LarghezzaPaginaClasse;
    pittore.scale(scala, scala);
    // The height is divided by the same scale: a page 4320 x 6000 pixels gives scale 6 and a
    // height of 1000 units.
    bool riuscito = disegnaClasse(pittore, pagina.height() / scala, dati, quando,
                                  [&stampante] { return stampante.newPage(); });
    // end() comes first so that it runs even when the drawing stopped early.
    riuscito = pittore.end() && riuscito;
    return riuscito && stampante.printerState() != QPrinter::Error;
}

} // namespace numerillo
