// The command that opens this desktop's display settings, offered when the screen is too
// small. Each platform has a file of its own (ImpostazioniSchermo_*.cpp).
#pragma once

#include "Services.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace numerillo {

struct ComandoEsterno {
    QString programma;
    QStringList argomenti;
};
// The display settings of this desktop: the control panel page on Windows, elsewhere the
// first settings tool found among the common desktops'.
std::optional<ComandoEsterno> comandoImpostazioniSchermo(const CommandService &comandi);

} // namespace numerillo
