#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace Quillon {

class Collectible;
class CollectibleManager;

// One hexagonal cell of the field: the candidate places inside it and the collectibles
// that stand in it. Only live cells (inside the player's detector) show their
// collectibles.
class GridCell : public platform::Component {
 public:
  static constexpr int kLocationCount = 24;

  CollectibleManager* manager = nullptr;
  platform::Prefab markerTemplate;
  std::vector<glm::vec3> locations;
  std::vector<Collectible*> collectibles;

  bool active() const { return active_; }
  void setActive(bool value);

  void RegisterCollectible(Collectible* collectible);
  void UnregisterCollectible(Collectible* collectible);
  void AttemptSpawnBonus();

 private:
  void Follow(Collectible* collectible) const;

  bool active_ = false;
};

}  // namespace Quillon
