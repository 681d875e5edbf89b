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
  static int Detector();       // the player's detector box
  static int Sense();          // characters' trigger volumes that notice what comes near
  static int RenderDetector();  // the volume outside which opponents stop
  static int Piece();           // the pieces an eliminated character leaves

  // Names every layer and keeps the pairs that never need to meet apart, so the
  // physics step spends nothing on, say, grid cells touching chickens.
  static void ConfigureArena();

 private:
  static int Named(std::string_view name, int fallback);
};

}  // namespace Quillon
