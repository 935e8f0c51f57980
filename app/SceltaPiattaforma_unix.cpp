// What the platform choice reads of a Unix desktop: the environment, Qt's xcb plugin and
// the X server's socket.
#include "SceltaPiattaforma.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace numerillo {

namespace {

bool pluginXcbInstallato() {
    QStringList cartelle;
    for (const char *variabile : {"QT_QPA_PLATFORM_PLUGIN_PATH", "QT_PLUGIN_PATH"}) {
        const QString valore = qEnvironmentVariable(variabile);
        const QStringList parti = valore.split(QDir::listSeparator(), Qt::SkipEmptyParts);
        for (const QString &parte : parti)
            cartelle << parte << parte + QStringLiteral("/platforms");
    }
    cartelle << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString &cartella : cartelle) {
        if (!QDir(cartella).entryList({QStringLiteral("*qxcb*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Connects to a Unix socket by path, or in the abstract namespace when `astratto`.
bool rispondeSocket(const QByteArray &percorso, bool astratto) {
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const qsizetype inizio = astratto ? 1 : 0;
    if (percorso.size() + inizio >= qsizetype(sizeof indirizzo.sun_path))
        return false;
    std::memcpy(indirizzo.sun_path + inizio, percorso.constData(), size_t(percorso.size()));
    const auto lunghezza = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(inizio) +
                                     size_t(percorso.size()) + (astratto ? 0 : 1));
    // Never waits: a full queue of a listening server counts as an answer.
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return false;
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr *>(&indirizzo), lunghezza) == 0 ||
                    errno == EAGAIN;
    ::close(s);
    return ok;
}

} // namespace

bool serverXRaggiungibile(const QByteArray &display) {
    const qsizetype duepunti = display.lastIndexOf(':');
    if (duepunti < 0)
        return false;
    const QByteArray host = display.left(duepunti);
    if (!host.isEmpty() && host != "unix")
        return true;
    QByteArray numero = display.mid(duepunti + 1);
    numero = numero.left(numero.indexOf('.') < 0 ? numero.size() : numero.indexOf('.'));
    bool ok = false;
    numero.toUInt(&ok);
    if (!ok)
        return false;
    const QByteArray percorso = QByteArrayLiteral("/tmp/.X11-unix/X") + numero;
    return rispondeSocket(percorso, false) || rispondeSocket(percorso, true);
}

AmbienteGrafico ambienteGraficoAttuale(int argc, const char *const *argv) {
    AmbienteGrafico a = sceltaDellUtente(argc, argv);
    a.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    a.tipoSessione = qgetenv("XDG_SESSION_TYPE");
    a.display = qgetenv("DISPLAY");
    const bool wayland = !a.waylandDisplay.isEmpty() || a.tipoSessione == "wayland";
    // Only looked for when they can matter: the socket check may start XWayland.
    if (wayland && !a.display.isEmpty() && a.qtQpaPlatform.isEmpty() && !a.argomentoPiattaforma) {
        a.pluginXcb = pluginXcbInstallato();
        a.serverX = a.pluginXcb && serverXRaggiungibile(a.display);
    }
    return a;
}

} // namespace numerillo
