// A name (a child's, a class's) as the text of a button or of a label with a shortcut:
// those read "&" as the mark of the next letter's shortcut, which would eat it from
// "Marco & Giulia" and give the window a shortcut nobody chose.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace numerillo {

// Shown as typed, and cut with "…" when wider than `larghezza` pixels of `metriche` (the
// whole name then belongs in the widget's accessible name).
inline QString testoNome(const QString &nome, const QFontMetrics &metriche, int larghezza) {
    return metriche.elidedText(nome, Qt::ElideRight, larghezza)
        .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Shown as typed, however long.
inline QString testoNome(const QString &nome) {
    return QString(nome).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace numerillo
