// The main window's elements as they are built, top of the stacking order first: the one
// place where the layout of the window lives.
#pragma once

#include "Aspetto.h"
#include "GiocoTabelle.h"

#include <vector>

namespace numerillo {

inline constexpr float LarghezzaProgetto = 13620; // the design width, report box included

const std::vector<VoceLayout> &layoutTabelle();

// The element of the given name and index; throws when it is not in the layout.
const VoceLayout &voceTabelle(const QString &nome, int indice = -1);

// The design geometry the game's rules read.
GeometriaTabelle geometriaTabelle();

} // namespace numerillo
