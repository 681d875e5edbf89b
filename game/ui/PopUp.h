#pragma once

#include "game/services/AdTypes.h"
#include "game/ui/UiTypes.h"
#include "platform/anim/AnimationEventHandler.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace Quillon {

// One modal panel of the game. Its type picks what it shows when it opens (its object
// becomes active), which of its buttons it answers and what it does when it closes.
// The screen controller registers every pop-up of the scene by type and shows or hides
// its object on request.
class PopUp : public platform::AnimationEventHandler {
 public:
  PopUpType type = PopUpType::None;
  platform::GameObject* content = nullptr;  // the visible body
  platform::GameObject* fader = nullptr;    // reports "DidFadeIn" and "DidFadeOut"

  bool isOpen() const;

  // The screen controller's calls on the refresh flags and the scene driver's on rewards.
  void RefreshEndRewardVideoButtons();
  void RefreshEnvironmentShop();
  void ShallAwardPlayer(RewardVideoType type);
};

}  // namespace Quillon
