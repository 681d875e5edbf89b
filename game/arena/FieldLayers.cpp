#include "game/arena/FieldLayers.h"

#include <string>

#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"

namespace Quillon {

int FieldLayers::Named(std::string_view name, int fallback) {
  const int layer = platform::LayerMask::NameToLayer(name);
  if (layer >= 0) return layer;
  platform::LayerMask::SetLayerName(fallback, std::string(name));
  return fallback;
}

int FieldLayers::Character() { return Named("Character", 8); }
int FieldLayers::Collectible() { return Named("Collectible", 9); }
int FieldLayers::Environment() { return Named("Environment", 10); }
int FieldLayers::GridCell() { return Named("GridCell", 11); }
int FieldLayers::Detector() { return Named("Detector", 12); }
int FieldLayers::Sense() { return Named("Sense", 13); }
int FieldLayers::RenderDetector() { return Named("RenderDetector", 14); }
int FieldLayers::Piece() { return Named("Piece", 15); }

void FieldLayers::ConfigureArena() {
  using platform::Physics;
  const int character = Character(), collectible = Collectible(), environment = Environment(), cell = GridCell(),
            detector = Detector(), sense = Sense(), render = RenderDetector(), piece = Piece();
  // Grid cells only exist to be found by the detector.
  for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(cell, layer, layer != detector);
  // The detector finds cells and is noticed by opponents' senses.
  for (int layer = 0; layer < 32; ++layer)
    Physics::IgnoreLayerCollision(detector, layer, layer != cell && layer != sense);
  // Senses notice creatures, chickens, pieces, the detector and plain objects.
  for (int layer = 0; layer < 32; ++layer)
    Physics::IgnoreLayerCollision(sense, layer,
                                  layer != character && layer != collectible && layer != detector && layer != piece &&
                                      layer != 0);
  // The render volume only watches creatures.
  for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(render, layer, layer != character);
  // Obstacles stop creatures and chickens; nothing else of the scenery collides.
  Physics::IgnoreLayerCollision(environment, environment, true);
  // Pieces fly apart and lie in heaps; among themselves they pass through each other,
  // since a heap of touching pieces would keep every pair of them in the step.
  Physics::IgnoreLayerCollision(piece, piece, true);
}

}  // namespace Quillon
