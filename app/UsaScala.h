// Makes Qt draw every window of the program at a given scale in place of the system's,
// crisp (Qt's own high-density scaling, not a stretched picture). Called once, after the
// application object is made and before any window is.
#pragma once

namespace numerillo {

// `scala` is how many of the primary screen's own pixels make one logical pixel.
void usaScala(double scala);

} // namespace numerillo
