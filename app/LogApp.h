// What the game's start-up and its sound say to a terminal: "numerillo.app: ..." and
// "numerillo.sound: ...", silenced or widened with QT_LOGGING_RULES.
#pragma once

#include <QLoggingCategory>

namespace numerillo {
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcSuono)
} // namespace numerillo
