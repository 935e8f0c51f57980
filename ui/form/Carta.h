// Crinkled paper textures, made in code with a fixed seed so they look the same at every
// start.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace numerillo {

// A sheet of crinkled paper of the given colour; `quadretti` adds a soft checker pattern.
QImage cartaStropicciata(QSize px, QColor colore, bool quadretti, unsigned seme);

} // namespace numerillo
