/*
 * Defines the store's logging category, enabled from info level up by default.
 */
#include "LogStore.h"

namespace numerillo {
Q_LOGGING_CATEGORY(lcStore, "numerillo.store", QtInfoMsg)
}
