/*
 * Keeps collectibles in step with their cell: going live gives them bodies and shows them, going
 * idle takes both away. Registering or unregistering one also matches its visibility to the cell
 * at once.
 */
#include "game/arena/GridCell.h"

#include <algorithm>

#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "platform/scene/GameObject.h"

namespace Quillon {

namespace {
constexpr float kBonusClearance = 0.5f;
}

void GridCell::setActive(bool value) {
  active_ = value;
  for (Collectible* collectible : collectibles) {
    // A dying collectible keeps its body and visibility whatever the cell does.
    if (collectible->state() == CharacterState::Die) continue;
    if (value)
      collectible->AddBody();
    else
      collectible->RemoveBody();
    Follow(collectible);
  }
  if (active_ && manager && manager->canSpawnBonus) AttemptSpawnBonus();
}

void GridCell::RegisterCollectible(Collectible* collectible) {
  if (std::find(collectibles.begin(), collectibles.end(), collectible) == collectibles.end())
    collectibles.push_back(collectible);
  Follow(collectible);
}

void GridCell::UnregisterCollectible(Collectible* collectible) {
  const auto it = std::find(collectibles.begin(), collectibles.end(), collectible);
  if (it != collectibles.end()) collectibles.erase(it);
  Follow(collectible);
}

// Takes the first free place in list order and spawns at most one bonus. It needs manager to be
// set, which setActive checks beforehand.
void GridCell::AttemptSpawnBonus() {
  for (const glm::vec3& location : locations)
    if (manager->CheckPositionAvailability(location, kBonusClearance)) {
      manager->SpawnBonus(location);
      return;
    }
}

void GridCell::Follow(Collectible* collectible) const {
  if (collectible->gameObject().activeSelf() != active_) collectible->gameObject().SetActive(active_);
}

}  // namespace Quillon
