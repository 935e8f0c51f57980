/*
 * Stateless functions that turn a table's counts into tenths, the tenths into a figure and the
 * figure into a line of the closing block, which therefore needs no locale itself.
 */
#include "Punteggio.h"

namespace numerillo {

int32_t punteggioInDecimi(int32_t esatti, int32_t tentativi) {
    if (tentativi <= 0)
        return 0;
    // Exact integer arithmetic: 33 of 50 gives 66 tenths, never 65.
    return static_cast<int32_t>(int64_t{esatti} * 100 / tentativi);
}

// For 78 tenths the figure is 7, the separator and 8; 70 gives a plain 7 and 100 gives 10.
QString cifraPunteggio(int32_t decimi, const QLocale &locale) {
    QString cifra = QString::number(decimi / 10);
    if (decimi % 10 != 0)
        cifra += locale.decimalPoint() + QString::number(decimi % 10);
    return cifra;
}

float larghezzaBarra(float larghezzaScala, int32_t esatti, int32_t tentativi) {
    if (tentativi <= 0)
        return 0.0F;
    // Dividing first fixes the rounding: multiplying first could change the last bits of the
    // width. A scale of 3000 with 3 right of 4 gives 750, then 2250.
    const float quoziente = larghezzaScala / static_cast<float>(tentativi);
    return static_cast<float>(esatti) * quoziente;
}

QString rigaIntestazione(int32_t tabella) {
    return QStringLiteral("- Tabellina del ") + QString::number(tabella) + FineRiga;
}

QString rigaIntestazioneRipasso() {
    return QStringLiteral("- Ripasso") + FineRiga;
}

QString bloccoEsito(int32_t tentativi, int32_t errori, int32_t esatti, const QString &cifra) {
    return QStringLiteral("    Tentativi...") + QString::number(tentativi) + FineRiga +
           QStringLiteral("    Errori......") + QString::number(errori) + FineRiga +
           QStringLiteral("    Esatti......") + QString::number(esatti) + FineRiga +
           QStringLiteral(" Punti globali..") + cifra + FineRiga + FineRiga + FineRiga;
}

} // namespace numerillo
