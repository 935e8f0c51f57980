// The Unix desktops: the first of their own display settings tools found.
#include "ImpostazioniSchermo.h"

namespace numerillo {

std::optional<ComandoEsterno> comandoImpostazioniSchermo(const CommandService &comandi) {
    // The desktops' own display settings, most common first.
    static const ComandoEsterno candidati[] = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("display")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_kscreen")}},
        {QStringLiteral("kcmshell6"), {QStringLiteral("kcm_kscreen")}},
        {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_kscreen")}},
        {QStringLiteral("xfce4-display-settings"), {}},
        {QStringLiteral("cinnamon-settings"), {QStringLiteral("display")}},
        {QStringLiteral("mate-display-properties"), {}},
        {QStringLiteral("lxqt-config-monitor"), {}},
        {QStringLiteral("arandr"), {}},
    };
    for (const ComandoEsterno &candidato : candidati) {
        const QString percorso = comandi.findExecutable(candidato.programma);
        if (!percorso.isEmpty())
            return ComandoEsterno{percorso, candidato.argomenti};
    }
    return std::nullopt;
}

} // namespace numerillo
