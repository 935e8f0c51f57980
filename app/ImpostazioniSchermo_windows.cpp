// Windows: the control panel's display page.
#include "ImpostazioniSchermo.h"

namespace numerillo {

std::optional<ComandoEsterno> comandoImpostazioniSchermo(const CommandService &) {
    return ComandoEsterno{
        QStringLiteral("rundll32"),
        {QStringLiteral("shell32,Control_RunDLL"), QStringLiteral("desk.cpl,,3")}};
}

} // namespace numerillo
