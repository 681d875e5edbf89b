#pragma once

#include <vector>

#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace platform {
class Transform;
}

namespace Quillon {

// Keeps an environment's obstacles where they belong in the arena of the league being
// played: each sits at a share of the start radius, so a small first league and a wide
// late one are dotted alike.
class ObstacleLayout : public platform::Component {
 public:
  struct Placement {
    platform::Transform* obstacle = nullptr;
    float share = 0;  // of the arena's start radius
    float angle = 0;  // degrees about the centre
  };
  std::vector<Placement> placements;

  void Start() override;
  void OnDestroy() override;
  void GameEventHandler(GameEventType eventType);
  void Arrange();

 private:
  Subscription gameEvents_;
};

namespace ArenaEnvironments {
// The meadow: grass ground on a low cliff, rocks and trees to steer round. Its ground is
// the child "GroundMainCollider", which the ring scales to the arena.
platform::Prefab Meadow(bool look);
}  // namespace ArenaEnvironments

}  // namespace Quillon
