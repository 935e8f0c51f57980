// The elements of the information window and of the photo window, top of the stacking
// order first.
#pragma once

#include "Aspetto.h"

#include <vector>

namespace numerillo {

const std::vector<VoceLayout> &layoutInfo();
const std::vector<VoceLayout> &layoutFoto();

inline constexpr float LarghezzaFoto = 3270; // client area of the photo window
inline constexpr float AltezzaFoto = 3015;

} // namespace numerillo
