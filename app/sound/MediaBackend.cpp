/*
 * Sets a process-wide default; a variable that is set but empty still counts as chosen.
 */
#include "MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace numerillo {

void chooseMediaBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("ffmpeg"));
}

} // namespace numerillo
