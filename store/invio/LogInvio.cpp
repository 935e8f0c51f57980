/*
 * Defines the lcInvio log category, with debug messages off by default.
 */
#include "LogInvio.h"

namespace numerillo {
Q_LOGGING_CATEGORY(lcInvio, "numerillo.invio", QtInfoMsg)
}
