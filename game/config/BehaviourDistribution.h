#pragma once

#include "game/arena/EnemyBehaviour.h"

namespace Quillon {

// How often opponents enter with a behaviour, relative to the other entries' weights.
struct BehaviourDistribution {
  EnemyBehaviour behaviour = EnemyBehaviour::None;
  float weight = 0;
};

}  // namespace Quillon
