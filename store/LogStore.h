// The store's messages for whoever runs the game from a terminal (a technician, a
// developer): shown as "numerillo.store: ...", silenced or widened with QT_LOGGING_RULES
// (e.g. "numerillo.store.warning=false").
#pragma once

#include <QLoggingCategory>

namespace numerillo {
Q_DECLARE_LOGGING_CATEGORY(lcStore)
}
