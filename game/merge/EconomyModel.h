#pragma once

namespace Quillon {

// Which pricing formulas the economy runs; the value is what the settings and the
// profile store.
enum class EconomyModel { Default = 0, Constant = 1, Minified = 2 };

}  // namespace Quillon
