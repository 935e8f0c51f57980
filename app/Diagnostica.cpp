#include "Diagnostica.h"

#include <cstdio>

namespace numerillo {

void diagnostica(const char *cosa, const QString &valore) {
    if (!qEnvironmentVariableIsSet("NUMERILLO_DIAGNOSTICS"))
        return;
    std::printf("%s: %s\n", cosa, qPrintable(valore));
    std::fflush(stdout); // read by another process while the game runs
}

} // namespace numerillo
