// What the school PC's sender says to a terminal about the school's server, shown as
// "numerillo.invio: ...", silenced or widened with QT_LOGGING_RULES.
#pragma once

#include <QLoggingCategory>

namespace numerillo {
Q_DECLARE_LOGGING_CATEGORY(lcInvio)
}
