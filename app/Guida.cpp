/*
 * Looks for a guide's page beside the executable first, then in the installed folder, and returns
 * the first that is a file.
 */
#include "Guida.h"

#include <QDir>
#include <QFileInfo>

namespace numerillo {

QString cartellaGuideInstallate() {
    return QStringLiteral(NUMERILLO_GUIDEDIR_FROM_BIN);
}

QString paginaGuida(const QString &cartellaEseguibile, const QString &guida,
                    const QString &guideInstallate) {
    const QDir eseguibile(cartellaEseguibile);
    const QString nome = guida + QStringLiteral(".html");
    for (const QString &cartella : {QStringLiteral("guida"), guideInstallate}) {
        // An empty folder would leave "/genitori.html", an absolute path that ignores the
        // executable's folder.
        if (cartella.isEmpty())
            continue;
        const QFileInfo pagina(eseguibile.filePath(cartella + QLatin1Char('/') + nome));
        if (pagina.isFile())
            return QDir::cleanPath(pagina.absoluteFilePath());
    }
    return {};
}

} // namespace numerillo
