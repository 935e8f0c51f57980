// Qt's own texts (message box buttons, context menus, file and print dialogs) in Italian,
// like the rest of the game, whatever language the system is set to.
#pragma once

#include <QString>

class QCoreApplication;

namespace numerillo {

// Loads Qt's Italian translations from `cartella` (by default Qt's own translations
// folder) into the application. False when none was found: Qt then speaks English.
bool installaTraduzioniQt(QCoreApplication &app, const QString &cartella = {});

} // namespace numerillo
