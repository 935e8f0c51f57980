// Geometry in twips: 15 twips make one logical pixel. Positions and sizes of elements are
// single-precision twips; stored positions and counters are whole numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace numerillo {

inline constexpr float TwipsPerPixel = 15.0F;

struct Rett {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;

    bool operator==(const Rett &) const = default;
};

// Nearest whole number, halves to the even neighbour (187.5 -> 188, 202.5 -> 202),
// clamped to 32 bits so that no position or counter can overflow.
inline int32_t arrotonda(double valore) {
    const double r = std::nearbyint(valore);
    if (!(r > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (!(r < std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

// Offset that centres a length inside a longer one, rounded as above.
inline int32_t offsetCentrato(float esterno, float interno) {
    return arrotonda((static_cast<double>(esterno) - interno) / 2.0);
}

} // namespace numerillo
