#include "game/arena/FieldLayers.h"

#include <string>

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

}  // namespace Quillon
