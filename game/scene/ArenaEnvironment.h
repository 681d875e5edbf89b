#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Sprite.h"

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

// Gives the main camera the environment's sky while the environment is in the scene.
class EnvironmentSky : public platform::Component {
 public:
  std::uint32_t top = 0, horizon = 0;
  void OnEnable() override;
};

namespace ArenaEnvironments {

// What an obstacle of an environment is made of; its collider is the same whatever it
// looks like, so every environment plays alike.
enum class PropLook { Rock, Tree, Cactus, Sandstone, Pine, Crystal, Basalt, LavaStone };

// How one environment looks: its floor, the cliff under the arena's edge, its two kinds
// of obstacle, its sky and the minimap's backdrop.
struct Style {
  const char* name;
  std::uint32_t ground, groundOutside, cliff;
  float cliffGlow;  // lava shines, the others do not
  PropLook low, tall;  // the obstacles of the layout's low and tall places
  float turn;  // degrees the whole layout is turned by, so no two arenas are dotted alike
  std::uint32_t skyTop, skyHorizon, mapBackground;
};

// Every environment in shop order; the first is owned from the start.
const std::vector<Style>& Styles();

// One template per environment; each builds its objects when loaded, none before. The
// ground is the child "GroundMainCollider", which the ring scales to the arena.
std::vector<platform::Prefab> Templates(bool look);
platform::Prefab Template(std::size_t index, bool look);
// The meadow: grass ground on a low cliff, rocks and trees to steer round.
inline platform::Prefab Meadow(bool look) { return Template(0, look); }

// Each environment seen from above, named "NN-Name(Clone)" as the atlas copies them:
// the shop's tiles, the offer and the minimap show them.
std::vector<platform::SpritePtr> Pictures();

}  // namespace ArenaEnvironments

}  // namespace Quillon
