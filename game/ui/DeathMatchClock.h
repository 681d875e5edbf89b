#pragma once

#include "game/core/EventTypes.h"
#include "game/core/Subscription.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace Quillon {

// The clock of the death match: once the ring has closed far enough it counts the
// death match down on screen and ends the match when it runs out.
class DeathMatchClock : public platform::Component {
 public:
  platform::GameObject* deathMatchClock = nullptr;  // shown while the death match runs
  platform::Text* deathMatchTimeTxt = nullptr;

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void GameEventHandler(GameEventType eventType);

  // The seconds left, rounded, halves to even, within 0 … the death match's length.
  static int RemainingSeconds(float duration, float elapsed);

 private:
  bool isShown() const;
  void SetShown(bool value);

  bool shown_ = false;  // the clock's state when no clock object is given
  int shownSeconds_ = -1;
  Subscription gameEvents_;
};

}  // namespace Quillon
