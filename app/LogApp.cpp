#include "LogApp.h"

namespace numerillo {
Q_LOGGING_CATEGORY(lcApp, "numerillo.app", QtInfoMsg)
// The sound module's own messages use the same name and level (app/sound/QtSoundService.cpp).
Q_LOGGING_CATEGORY(lcSuono, "numerillo.sound", QtWarningMsg)
} // namespace numerillo
