// Fixed texts of the program that are built from pieces.
#pragma once

#include <QString>

namespace numerillo {

// The instructions shown in the side panel: five paragraphs, ending with a line break.
QString testoIstruzioni();

} // namespace numerillo
