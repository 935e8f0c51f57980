// Windows has one platform plugin and places its windows itself: there is nothing to
// choose, and the user's own QT_QPA_PLATFORM or -platform still reach Qt.
#include "SceltaPiattaforma.h"

namespace numerillo {

bool serverXRaggiungibile(const QByteArray &) {
    return false;
}

AmbienteGrafico ambienteGraficoAttuale(int argc, const char *const *argv) {
    return sceltaDellUtente(argc, argv);
}

} // namespace numerillo
