#include "TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace numerillo {

bool installaTraduzioniQt(QCoreApplication &app, const QString &cartella) {
    const QString dove =
        cartella.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : cartella;
    // "qt_it" gathers the catalogues of every Qt module; "qtbase_it" alone covers the
    // widgets and dialogs the game shows.
    for (const char *catalogo : {"qt_it", "qtbase_it"}) {
        auto traduttore = std::make_unique<QTranslator>(&app);
        if (traduttore->load(QString::fromLatin1(catalogo), dove) &&
            QCoreApplication::installTranslator(traduttore.get())) {
            traduttore.release(); // owned by the application from now on
            return true;
        }
    }
    qWarning("numerillo: Qt's Italian translations were not found in %s", qPrintable(dove));
    return false;
}

} // namespace numerillo
