// The printed page of a report: a heading with the game's name and the date, then the
// report's lines in the fixed-pitch face the box shows them in.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QString>

class QPrinter;

namespace numerillo {

// The heading's date line, in Italian whatever the system's language.
QString dataStampa(const QDateTime &quando);

// Prints `testo` (lines ended by "\r\n") on a printer already set up, starting new pages
// as needed. False when the printer could not be opened or failed.
bool stampaProspetto(QPrinter &stampante, const QString &testo, const QFont &carattere,
                     const QDateTime &quando);

} // namespace numerillo
