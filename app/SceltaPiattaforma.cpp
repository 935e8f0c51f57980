/*
 * Decides before Qt starts whether to ask for XWayland. scegliPiattaforma gathers the environment,
 * lets piattaformaScelta judge it from those values alone, and sets QT_QPA_PLATFORM only when the
 * verdict is not empty.
 */
#include "SceltaPiattaforma.h"

#include "Diagnostica.h"

#include <QString>

namespace numerillo {

QByteArray piattaformaScelta(const AmbienteGrafico &ambiente) {
    if (!ambiente.qtQpaPlatform.isEmpty() || ambiente.argomentoPiattaforma)
        return {};
    const bool wayland = !ambiente.waylandDisplay.isEmpty() || ambiente.tipoSessione == "wayland";
    // All must hold; one missing condition leaves Qt to choose.
    if (!wayland || ambiente.display.isEmpty() || !ambiente.pluginXcb || !ambiente.serverX)
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

AmbienteGrafico sceltaDellUtente(int argc, const char *const *argv) {
    // The fields not read here stay empty or false, which piattaformaScelta takes as no Wayland
    // session.
    AmbienteGrafico a;
    a.qtQpaPlatform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        const QByteArray argomento(argv[i]);
        if (argomento == "-platform" || argomento == "--platform")
            a.argomentoPiattaforma = true;
    }
    return a;
}

void scegliPiattaforma(int argc, const char *const *argv) {
    const QByteArray scelta = piattaformaScelta(ambienteGraficoAttuale(argc, argv));
    if (scelta.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", scelta);
    diagnostica("platform", QString::fromLatin1(scelta));
}

} // namespace numerillo
