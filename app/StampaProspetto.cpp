#include "StampaProspetto.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

namespace numerillo {

namespace {

// The box sizes its text in pixels at 96 to the inch; paper needs points.
QFont perCarta(QFont carattere) {
    if (carattere.pixelSize() > 0)
        carattere.setPointSizeF(carattere.pixelSize() * 72.0 / 96.0);
    return carattere;
}

} // namespace

QString dataStampa(const QDateTime &quando) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano.toString(quando, QStringLiteral("d MMMM yyyy, 'ore' HH:mm"));
}

bool stampaProspetto(QPrinter &stampante, const QString &testo, const QFont &carattere,
                     const QDateTime &quando) {
    QPainter pittore;
    if (!pittore.begin(&stampante))
        return false;
    const QSizeF area = stampante.pageRect(QPrinter::DevicePixel).size();
    double y = 0;
    bool riuscito = true;
    const auto riga = [&](const QString &s, const QFont &f) {
        const QFontMetricsF m(f, &stampante);
        if (y > 0 && y + m.height() > area.height()) {
            riuscito = riuscito && stampante.newPage();
            y = 0;
        }
        pittore.setFont(f);
        pittore.drawText(QPointF(0, y + m.ascent()), s);
        y += m.lineSpacing();
    };

    QFont titolo(QStringLiteral("Arial"));
    titolo.setPointSizeF(16);
    titolo.setBold(true);
    QFont sottotitolo(QStringLiteral("Arial"));
    sottotitolo.setPointSizeF(11);
    riga(QStringLiteral("Numerillo"), titolo);
    riga(QStringLiteral("Prospetto del ") + dataStampa(quando), sottotitolo);
    riga(QString(), sottotitolo);

    const QFont corpo = perCarta(carattere);
    QStringList righe = testo.split(QStringLiteral("\r\n"));
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast(); // the break that ends the last line opens no line of its own
    // The report's lines are short (a table's name, a counter): none needs wrapping.
    for (const QString &r : righe)
        riga(r, corpo);
    riuscito = pittore.end() && riuscito;
    return riuscito && stampante.printerState() != QPrinter::Error;
}

} // namespace numerillo
