#pragma once

#include "game/arena/ArenaTypes.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace Quillon {

// A pick-up on the floor. Touched, it shows its effect for a second and then turns
// itself off, ready to be pooled.
class Bonus : public platform::Component {
 public:
  static constexpr float kFxDuration = 1.0f;

  BonusType type = BonusType::None;
  platform::GameObject* body = nullptr;
  platform::GameObject* fx = nullptr;

  void CollectHandler();
  // Puts a bonus whose pick-up was cut short (pooled mid-effect) back to its ready look.
  void Reset();

 private:
  platform::Routine FinishCollect();
};

}  // namespace Quillon
