#pragma once

#include <cstdint>

namespace Quillon {

// Which pricing formulas the economy runs; the value is what the settings and the
// profile store.
enum class EconomyModel { Default = 0, Constant = 1, Minified = 2 };

// An amount together with the coefficient it is expressed at (gold held in thousands
// once the coefficient has risen).
struct Price {
  std::int64_t value = 0;
  int coefficient = 0;
};

}  // namespace Quillon
