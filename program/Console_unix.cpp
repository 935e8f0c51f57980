#include "Console.h"

namespace numerillo {

void collegaConsole() {}

} // namespace numerillo
