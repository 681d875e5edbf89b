#pragma once

#include <string_view>

namespace Quillon {

// Physics layers the collectible field works with. A layer keeps the name the scene
// gave it; a missing one is named at a fixed index so headless scenes agree with the
// game's.
struct FieldLayers {
  static int Character();
  static int Collectible();  // the collectibles' layer is fixed at 9
  static int Environment();
  static int GridCell();

 private:
  static int Named(std::string_view name, int fallback);
};

}  // namespace Quillon
