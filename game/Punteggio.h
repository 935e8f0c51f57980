// The score of a finished table, the red bar and the lines of the report.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace numerillo {

inline const QString FineRiga = QStringLiteral("\r\n");

// The share of right drops rounded down to tenths, computed exactly: 0..100 tenths.
int32_t punteggioInDecimi(int32_t esatti, int32_t tentativi);

// Above 7 (strictly) the child is applauded.
inline bool meritaApplauso(int32_t decimi) {
    return decimi > 70;
}

// The integer part, then the locale's decimal separator and the tenths digit unless it is 0.
QString cifraPunteggio(int32_t decimi, const QLocale &locale);

// The bar's width: the scale's width divided by the attempts, times the right drops,
// each step held in single precision.
float larghezzaBarra(float larghezzaScala, int32_t esatti, int32_t tentativi);

// The header line of a dealt table.
QString rigaIntestazione(int32_t tabella);
// The header line of a dealt review board.
QString rigaIntestazioneRipasso();

// The block that closes a finished table, ending with two empty lines.
QString bloccoEsito(int32_t tentativi, int32_t errori, int32_t esatti, const QString &cifra);

} // namespace numerillo
