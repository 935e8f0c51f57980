// Which Qt platform the game asks for. On Wayland no program places its own windows, so the
// main window is not centred and the information and photo windows do not lie over it;
// through XWayland (Qt's xcb platform) they are placed as on X11. The user's own choice
// (QT_QPA_PLATFORM, -platform) always wins.
#pragma once

#include <QByteArray>

namespace numerillo {

// What the choice depends on, read from the environment before QApplication exists.
struct AmbienteGrafico {
    QByteArray qtQpaPlatform;          // QT_QPA_PLATFORM
    bool argomentoPiattaforma = false; // -platform on the command line
    QByteArray waylandDisplay;         // WAYLAND_DISPLAY
    QByteArray tipoSessione;           // XDG_SESSION_TYPE
    QByteArray display;                // DISPLAY
    bool pluginXcb = false;            // Qt's xcb platform plugin is installed
    bool serverX = false;              // the X server named by DISPLAY answers
};

// The value to give QT_QPA_PLATFORM, or empty to leave Qt's own choice alone. X11 comes
// first with Wayland behind it, so that Qt still falls back to Wayland if the X server
// goes away between the check and the connection.
QByteArray piattaformaScelta(const AmbienteGrafico &ambiente);

// The user's own choice alone: QT_QPA_PLATFORM and -platform.
AmbienteGrafico sceltaDellUtente(int argc, const char *const *argv);

// The environment of this process.
AmbienteGrafico ambienteGraficoAttuale(int argc, const char *const *argv);

// True when a local X server listens on the socket that `display` names (":0", ":1.0",
// "unix:0"); a display on another host counts as reachable, Qt's fallback covers it.
bool serverXRaggiungibile(const QByteArray &display);

// Sets QT_QPA_PLATFORM as chosen above; to be called before QApplication is built.
void scegliPiattaforma(int argc, const char *const *argv);

} // namespace numerillo
