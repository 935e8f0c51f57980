/*
 * Paints a times-table progress report on a QPainter: a grid of coloured cells with its legend,
 * and a chart of scores over time. A cell's tries become a share of right answers, which picks a
 * colour from one five-stop scale that the legend's bar shares. For the chart, the scores are
 * first filtered by table, then merged into periods, then placed by a small axes object that the
 * dots and the mean line both use. The painting functions open to callers save the painter and
 * restore it, while the chart's private helpers leave pen, brush and font changed for whoever
 * paints next.
 */
#include "DisegnoProgressi.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace numerillo {

namespace {

// One stop of the colour scale. The stops must rise strictly from 0 to 1: coloreQuota divides by
// the distance between neighbours, and two equal stops would make that zero.
struct Tappa {
    double quota;
    QColor colore;
};
// Deep orange, light orange, paper, light blue, deep blue.
const std::array<Tappa, 5> Scala{{{0.0, QColor(0xB3, 0x4A, 0x00)},
                                  {0.25, QColor(0xF0, 0x9A, 0x45)},
                                  {0.5, QColor(0xF3, 0xEB, 0xD8)},
                                  {0.75, QColor(0x7F, 0xAB, 0xD8)},
                                  {1.0, QColor(0x1A, 0x4A, 0x96)}}};

// Fills the cells with too few tries and also the patch behind their count, so the patch looks
// like a gap in the hatching.
const QColor GrigioPoche(0xDD, 0xDD, 0xDD);
const QColor Tratteggio(0xA8, 0xA8, 0xA8);
const QColor BluNotte(0x00, 0x00, 0x80);

} // namespace

// The size is rounded to whole pixels and kept at 1 or more, because Qt refuses a pixel size of
// zero, which a very small cell could otherwise ask for.
QFont arial(double px, bool grassetto) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setBold(grassetto);
    return f;
}

// Finds the first stop at or above the share and blends linearly from the one before. For 0.6 that
// is the stop at 0.75, so t = (0.6 - 0.5) / 0.25 = 0.4, four tenths of the way from paper to light
// blue. A share of exactly 0 is caught by the first pair with t = 0.
QColor coloreQuota(double quota) {
    quota = std::clamp(quota, 0.0, 1.0);
    for (size_t i = 1; i < Scala.size(); ++i) {
        if (quota <= Scala[i].quota) {
            const double t = (quota - Scala[i - 1].quota) / (Scala[i].quota - Scala[i - 1].quota);
            const QColor &a = Scala[i - 1].colore, &b = Scala[i].colore;
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * t));
        }
    }
    return Scala.back().colore;
}

QColor testoSu(const QColor &sfondo) {
    const double luce = 0.2126 * sfondo.redF() + 0.7152 * sfondo.greenF() + 0.0722 * sfondo.blueF();
    return luce < 0.45 ? QColor(Qt::white) : QColor(0x1A, 0x1A, 0x1A);
}

// The zero case comes first and has its own sign, so a cell never tried differs from one tried and
// always missed. Percentages round to the nearest whole, halves up: 7 right out of 8 is 87.5 and
// reads "88%".
QString testoCella(const CellaGriglia &c) {
    if (c.prove == 0)
        return QStringLiteral("–");
    if (c.prove < ProveMinime)
        return c.prove == 1 ? QStringLiteral("1 prova") : QStringLiteral("%1 prove").arg(c.prove);
    return QStringLiteral("%1%").arg(std::lround(100.0 * c.giuste / c.prove));
}

// Words the same three cases as testoCella in full, with the same rounding, so name and cell
// agree: 7 right out of 8 for 7 X 8 gives "7 X 8: 88% giuste su 8".
QString nomeCella(int tabella, int fattore, const CellaGriglia &c) {
    const QString prodotto = QStringLiteral("%1 X %2: ").arg(tabella).arg(fattore);
    if (c.prove == 0)
        return prodotto + QStringLiteral("nessuna prova");
    if (c.prove < ProveMinime)
        return prodotto + testoCella(c) + QStringLiteral(", troppo poche");
    return prodotto + QStringLiteral("%1% giuste su %2")
                          .arg(std::lround(100.0 * c.giuste / c.prove))
                          .arg(c.prove);
}

// The painter must arrive without a brush: drawPath and drawRoundedRect below also fill with the
// current one, and would cover the cell's colour.
void disegnaCella(QPainter &pittore, const QRectF &r, const CellaGriglia &c, bool fuoco) {
    pittore.save();
    pittore.setRenderHint(QPainter::Antialiasing);
    const QRectF dentro = r.adjusted(1.5, 1.5, -1.5, -1.5);
    const double raggio = std::min(r.width(), r.height()) * 0.16;
    QPainterPath forma;
    forma.addRoundedRect(dentro, raggio, raggio);
    QColor inchiostro;
    // Below ProveMinime the share is not computed at all, so a few lucky or unlucky tries never
    // show as a strong colour.
    if (c.prove < ProveMinime) {
        pittore.fillPath(forma, GrigioPoche);
        pittore.fillPath(forma, QBrush(Tratteggio, Qt::BDiagPattern));
        inchiostro = QColor(0x30, 0x30, 0x30);
    } else {
        const QColor sfondo = coloreQuota(double(c.giuste) / c.prove);
        pittore.fillPath(forma, sfondo);
        inchiostro = testoSu(sfondo);
    }
    pittore.setPen(
        QPen(fuoco ? QColor(0xFF, 0xD5, 0x00) : QColor(0x60, 0x60, 0x60), fuoco ? 4 : 1));
    pittore.drawPath(forma);
    // Focus takes two rings: the yellow outline stands out on the deep colours, this dark blue one
    // inside it on the pale ones.
    if (fuoco) {
        pittore.setPen(QPen(BluNotte, 1.5));
        pittore.drawRoundedRect(dentro.adjusted(3, 3, -3, -3), raggio * 0.7, raggio * 0.7);
    }
    // A cell with no tries is hatched too but does not count here: its dash keeps the large bold
    // type and needs no patch.
    const bool poche = c.prove > 0 && c.prove < ProveMinime;
    QFont f = arial(r.height() * (poche ? 0.27 : 0.38), !poche);
    const QString testo = testoCella(c);
    const double largo = QFontMetricsF(f).horizontalAdvance(testo);
    // Text width grows roughly in step with the pixel size, so one scaling is enough: 20 px type
    // that is 60 wide with room for 48 becomes 16 px. The cast rounds down, towards fitting.
    if (largo > dentro.width() - 4)
        f.setPixelSize(std::max(1, int(f.pixelSize() * (dentro.width() - 4) / largo)));
    pittore.setFont(f);
    if (poche) { // the count on a pale patch, readable over the hatching
        // Measured after the shrinking, with the same rectangle and alignment as the drawText
        // below, so that the patch lies exactly behind the words.
        const QRectF fondo =
            QFontMetricsF(f).boundingRect(dentro, Qt::AlignCenter, testo).adjusted(-3, -1, 3, 1);
        pittore.fillRect(fondo, GrigioPoche);
    }
    pittore.setPen(inchiostro);
    pittore.drawText(dentro, Qt::AlignCenter, testo);
    pittore.restore();
}

void disegnaLegenda(QPainter &pittore, const QRectF &r) {
    // The scale from 0% to 100%, then the hatched cell of too few tries.
    pittore.save();
    // The width is shared out in 11 units: the bar takes 0.6 to 5.6, the sample cell 7.2 to 8.1,
    // and its caption follows. The "0%" label starts 0.4 of a unit left of `r`, so the caller must
    // leave space there.
    const double w = r.width() / 11.0;
    const double alto = r.height();
    const QRectF barra(r.left() + w * 0.6, r.top() + alto * 0.2, w * 5, alto * 0.32);
    QLinearGradient sfumatura(barra.topLeft(), barra.topRight());
    // The gradient blends linearly between the same stops as coloreQuota, so the bar shows the
    // colours the cells really get.
    for (const Tappa &t : Scala)
        sfumatura.setColorAt(t.quota, t.colore);
    pittore.fillRect(barra, sfumatura);
    pittore.setPen(QColor(0x40, 0x40, 0x40));
    pittore.drawRect(barra);
    pittore.setFont(arial(alto * 0.28));
    pittore.drawText(
        QRectF(barra.left() - w, barra.top() - alto * 0.1, w - 4, barra.height() + alto * 0.2),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0%"));
    pittore.drawText(
        QRectF(barra.right() + 4, barra.top() - alto * 0.1, w, barra.height() + alto * 0.2),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("100%"));
    pittore.drawText(QRectF(barra.left(), barra.bottom(), barra.width(), alto * 0.45),
                     Qt::AlignCenter, QStringLiteral("giuste al primo tentativo"));
    const QRectF poche(r.left() + w * 7.2, r.top() + alto * 0.1, w * 0.9, alto * 0.55);
    // Painted by the grid's own function, so the sample follows any change to the cells. That
    // function restores the painter, so the legend's font still holds for the caption.
    disegnaCella(pittore, poche, {}, false);
    pittore.setPen(QColor(0x40, 0x40, 0x40));
    // The 3 is written out in the text, not taken from ProveMinime: change the two together.
    pittore.drawText(QRectF(poche.right() + 6, poche.top(), w * 3, poche.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("meno di 3 prove"));
    pittore.restore();
}

// Twelve columns hold the row's number and the factors 0 to 10; eleven rows hold the headings and
// the tables 1 to 10. In a 600 by 500 rectangle the legend takes 60, a cell is 50 by 40, and 7 X 8
// starts 450 across and 280 down.
void disegnaGriglia(QPainter &pittore, const QRectF &r, const Griglia &g) {
    const double legenda = r.height() * 0.12;
    const double w = r.width() / 12.0;
    const double h = (r.height() - legenda) / 11.0;
    pittore.save();
    pittore.setPen(BluNotte);
    pittore.setFont(arial(h * 0.42, true));
    for (int f = 0; f <= 10; ++f)
        pittore.drawText(QRectF(r.left() + (f + 1) * w, r.top(), w, h), Qt::AlignCenter,
                         QStringLiteral("X %1").arg(f));
    for (int t = 1; t <= 10; ++t) {
        pittore.setPen(BluNotte);
        pittore.setFont(arial(h * 0.42, true));
        pittore.drawText(QRectF(r.left(), r.top() + t * h, w, h), Qt::AlignCenter,
                         QString::number(t));
        for (int f = 0; f <= 10; ++f)
            disegnaCella(pittore, QRectF(r.left() + (f + 1) * w, r.top() + t * h, w, h), g.a(t, f),
                         false);
    }
    // Starts one column in, which leaves the space the legend's "0%" label needs at its left.
    disegnaLegenda(pittore, QRectF(r.left() + w, r.bottom() - legenda, r.width() - w, legenda));
    pittore.restore();
}

// Merges the scores of each table within a period into one point. `punti` must be in date order,
// since the span is read from its first and last entries.
QList<PuntoGrafico> puntiGrafico(const QList<PuntoPunteggio> &punti) {
    if (punti.isEmpty())
        return {};
    const qint64 giorni = punti.first().giorno.daysTo(punti.last().giorno);
    // Up to four months a point a day, up to three years a week, then a month.
    const auto inizio = [giorni](const QDate &d) {
        if (giorni <= 120)
            return d;
        // Qt counts Monday as 1, so this goes back to the week's Monday: a Wednesday (3) moves by
        // -2 days. A period's date can thus fall before the first score.
        if (giorni <= 3 * 365)
            return d.addDays(1 - d.dayOfWeek());
        return QDate(d.year(), d.month(), 1);
    };
    // The key puts the date before the table, and QMap keeps its keys sorted, so the result comes
    // out by date and then by table. disegnaGrafico relies on that for its first date.
    QMap<std::pair<QDate, int>, std::pair<int, double>> somme; // quante, sum of tenths
    for (const PuntoPunteggio &p : punti) {
        auto &s = somme[{inizio(p.giorno), p.tabella}];
        s.first += p.quante;
        // Means are weighted by how many results they stand for: 2 at 80 tenths and 1 at 50 make
        // 210 / 3 = 70 tenths, a score of 7.0. `quante` must therefore be above zero.
        s.second += p.mediaDecimi * p.quante;
    }
    QList<PuntoGrafico> risultato;
    for (auto i = somme.cbegin(); i != somme.cend(); ++i)
        risultato.append({i.key().first, i.key().second, i.value().first,
                          i.value().second / i.value().first / 10.0});
    return risultato;
}

namespace {

const QColor GrigioTesto(0x40, 0x40, 0x40);

// Where the chart's points fall: the days across `area`, the score 0-10 up it.
struct AssiGrafico {
    QRectF area;
    QDate primo;
    QDate ultimo;

    // Keeps 14 pixels free at both ends, more than the largest dot's radius of 10, so the outer
    // dots stay inside the area. A single date has no span to divide by and goes in the middle.
    double x(const QDate &d) const {
        const double giorni = std::max<qint64>(1, primo.daysTo(ultimo));
        return primo == ultimo ? area.center().x()
                               : area.left() + 14 + (area.width() - 28) * primo.daysTo(d) / giorni;
    }
    double y(double punti) const { return area.bottom() - area.height() * punti / 10.0; }
};

// Score lines every 2 points, numbered at the left; the game's applause starts above 7.
void disegnaLineePunti(QPainter &pittore, const QRectF &r, const QRectF &area,
                       const QFontMetricsF &m) {
    for (int v = 0; v <= 10; v += 2) {
        // The same formula as AssiGrafico::y, repeated because these lines are drawn even when
        // there are no scores and so no axes. The two must stay alike, or the dots would not match
        // the numbers.
        const double y = area.bottom() - area.height() * v / 10.0;
        pittore.setPen(QPen(QColor(0xC8, 0xC0, 0xB0), 1, v == 0 ? Qt::SolidLine : Qt::DotLine));
        pittore.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        pittore.setPen(GrigioTesto);
        pittore.drawText(
            QRectF(r.left(), y - m.height() / 2, area.left() - r.left() - 6, m.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
}

// The dates at the ends of the time line.
void disegnaDate(QPainter &pittore, const AssiGrafico &assi, const QFontMetricsF &m) {
    // Fixed to Italian, so that the month names match the other texts whatever the computer's
    // language.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QRectF &area = assi.area;
    pittore.setPen(GrigioTesto);
    const QString formato = QStringLiteral("d MMM yyyy");
    pittore.drawText(QRectF(area.left(), area.bottom() + 4, area.width() / 2, m.height()),
                     Qt::AlignLeft, italiano.toString(assi.primo, formato));
    if (assi.ultimo != assi.primo)
        pittore.drawText(QRectF(area.center().x(), area.bottom() + 4, area.width() / 2, m.height()),
                         Qt::AlignRight, italiano.toString(assi.ultimo, formato));
}

// The mean of each period across the tables shown, as a line.
QPainterPath lineaMedie(const QList<PuntoGrafico> &grafico, const AssiGrafico &assi) {
    // Weighted by `quante` as well: one table at 8.0 over 3 results and another at 4.0 over 1 give
    // 28 / 4 = 7.0, not 6.0. The map's date order makes the line run from left to right.
    QMap<QDate, std::pair<int, double>> medie;
    for (const PuntoGrafico &p : grafico) {
        medie[p.da].first += p.quante;
        medie[p.da].second += p.media * p.quante;
    }
    QPainterPath linea;
    for (auto i = medie.cbegin(); i != medie.cend(); ++i) {
        const QPointF punto(assi.x(i.key()), assi.y(i.value().second / i.value().first));
        if (linea.elementCount() == 0)
            linea.moveTo(punto);
        else
            linea.lineTo(punto);
    }
    return linea;
}

// Each table's own point, its number written in it; faded and unnumbered when `molti`.
void disegnaPallini(QPainter &pittore, const QList<PuntoGrafico> &grafico, const AssiGrafico &assi,
                    bool molti) {
    const double raggio = std::clamp(assi.area.height() * (molti ? 0.018 : 0.035), 3.0, 10.0);
    pittore.setFont(arial(raggio * 1.25, true));
    for (const PuntoGrafico &p : grafico) {
        const QPointF centro(assi.x(p.da), assi.y(p.media));
        pittore.setPen(QPen(QColor(0xB3, 0x4A, 0x00), 1.2));
        pittore.setBrush(QColor(0xF0, 0x9A, 0x45, molti ? 120 : 230));
        pittore.drawEllipse(centro, raggio, raggio);
        if (!molti) {
            pittore.setPen(QColor(0x1A, 0x1A, 0x1A));
            pittore.drawText(
                QRectF(centro.x() - raggio * 1.5, centro.y() - raggio, raggio * 3, raggio * 2),
                Qt::AlignCenter, QString::number(p.tabella));
        }
    }
}

// What the line and the dots are, under the chart; `arco` the days the scores span.
void disegnaSpiegazione(QPainter &pittore, const QRectF &r, const QRectF &area,
                        const QFontMetricsF &m, qint64 arco, bool molti) {
    const double yLegenda = r.bottom() - m.height();
    pittore.setPen(QPen(BluNotte, 2.5));
    pittore.drawLine(QPointF(area.left(), yLegenda + m.height() / 2),
                     QPointF(area.left() + 24, yLegenda + m.height() / 2));
    pittore.setPen(GrigioTesto);
    // These limits must equal those in puntiGrafico, or the caption would name a different period
    // from the one the points were merged by.
    const QString periodo = arco <= 120       ? QStringLiteral("del giorno")
                            : arco <= 3 * 365 ? QStringLiteral("della settimana")
                                              : QStringLiteral("del mese");
    const QString testo = QStringLiteral("media %1    ● una tabellina%2")
                              .arg(periodo, molti ? QString() : QStringLiteral(" (il suo numero)"));
    pittore.drawText(QRectF(area.left() + 30, yLegenda, area.width() - 30, m.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, testo);
}

} // namespace

// A `tabella` of 0 keeps all the tables. Filtering comes before merging, so the choice of day,
// week or month depends on the span of the chosen scores alone.
void disegnaGrafico(QPainter &pittore, const QRectF &r, const QList<PuntoPunteggio> &punti,
                    int tabella) {
    QList<PuntoPunteggio> scelti;
    for (const PuntoPunteggio &p : punti)
        if (tabella == 0 || p.tabella == tabella)
            scelti.append(p);
    const QList<PuntoGrafico> grafico = puntiGrafico(scelti);

    pittore.save();
    pittore.setRenderHint(QPainter::Antialiasing);
    const QFont piccolo = arial(std::clamp(r.height() * 0.045, 9.0, 14.0));
    const QFontMetricsF m(piccolo);
    // The bottom margin holds two lines of text: with a line height of 16 it is 38, the dates take
    // 4 to 20 below the area and the explanation 22 to 38.
    const QRectF area =
        r.adjusted(m.horizontalAdvance(QStringLiteral("10")) + 12, 8, -14, -m.height() * 2 - 6);
    pittore.setFont(piccolo);
    disegnaLineePunti(pittore, r, area, m);
    // The empty chart keeps its score lines. Leaving here also guards the first() and last() calls
    // further down, which need at least one element.
    if (grafico.isEmpty()) {
        pittore.setPen(GrigioTesto);
        pittore.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Nessuna tabellina finita finora."));
        pittore.restore();
        return;
    }
    AssiGrafico assi{area, grafico.first().da, grafico.first().da};
    for (const PuntoGrafico &p : grafico)
        assi.ultimo = std::max(assi.ultimo, p.da);
    disegnaDate(pittore, assi, m);

    // The line is drawn over the dots, so that the trend reads first.
    const bool molti = grafico.size() > 60;
    disegnaPallini(pittore, grafico, assi, molti);
    pittore.setPen(QPen(BluNotte, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // disegnaPallini leaves its orange brush set; without this, drawPath would also fill the shape
    // enclosed by the line.
    pittore.setBrush(Qt::NoBrush);
    pittore.drawPath(lineaMedie(grafico, assi));

    // The dots' numbers changed the font, while `m` was measured with this one.
    pittore.setFont(piccolo);
    disegnaSpiegazione(pittore, r, area, m, scelti.first().giorno.daysTo(scelti.last().giorno),
                       molti);
    pittore.restore();
}

} // namespace numerillo
