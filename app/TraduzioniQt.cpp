#include "TraduzioniQt.h"

#include "LogApp.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace numerillo {

bool installaTraduzioniQt(QCoreApplication &app, const QString &cartella) {
    const QString dove =
        cartella.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : cartella;
    // Every text of Qt's that the game can show (buttons, menus, file and print dialogs)
    // lives in the catalogue of Qt's base modules.
    auto *traduttore = new QTranslator(&app);
    if (traduttore->load(QStringLiteral("qtbase_it"), dove) &&
        QCoreApplication::installTranslator(traduttore))
        return true;
    delete traduttore;
    qCWarning(lcApp, "non trovo in %s le traduzioni italiane di Qt", qPrintable(dove));
    return false;
}

} // namespace numerillo
