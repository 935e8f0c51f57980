#include "MediaBackend.h"

namespace numerillo {

// Windows has one backend, Media Foundation, and it plays short sounds whole.
void chooseMediaBackend() {}

} // namespace numerillo
