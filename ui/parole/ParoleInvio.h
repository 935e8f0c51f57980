// What a technician reads of the outbox and of the school's server: the driver's own
// words as they are, and a few of the program's for what the driver did not say.
#pragma once

#include "ErroreInvio.h"
#include "ErroreServer.h"

#include <QString>

namespace numerillo {

QString testoPer(const ErroreServer &errore);
QString testoPer(const ErroreInvio &errore);

} // namespace numerillo
