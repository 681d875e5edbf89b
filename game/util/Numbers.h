#pragma once

#include <cmath>

namespace Quillon {

// Rounds half-way values to the even neighbour, as the tuning's formulas expect
// (the current rounding mode, which the game never changes).
inline int RoundToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

inline float Squared(float value) { return value * value; }

}  // namespace Quillon
