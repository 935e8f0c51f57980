// Where the program finds its guides: the web pages the build makes from docs/, in a
// "guida" folder beside the executable (the build tree, a program copied as one folder,
// Windows) or where the install layout put them, found from the executable's folder.
#pragma once

#include <QString>

namespace numerillo {

// The installed guides' folder relative to the executable's ("../share/numerillo/guida").
QString cartellaGuideInstallate();

// The full path of a guide's page ("genitori" gives ".../genitori.html"), or empty when
// neither folder holds it.
QString paginaGuida(const QString &cartellaEseguibile, const QString &guida,
                    const QString &guideInstallate = cartellaGuideInstallate());

} // namespace numerillo
