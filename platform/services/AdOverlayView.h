#pragma once

#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace platform::services {

// The full-screen advertisement as the player sees it: a dark backdrop that takes every
// tap, a card saying "Advertisement" with the network's name, and a countdown that turns
// into a close button (an interstitial), or a video frame with a progress bar whose
// reward is paid at its end and a close button all along (a rewarded video). It draws
// whatever the mediation service has on screen; its buttons are the player's taps.
class AdOverlayView : public Component {
 public:
  void Build();
  void LateUpdate() override;

 private:
  void Refresh();

  GameObject* interstitial_ = nullptr;
  GameObject* rewarded_ = nullptr;
  GameObject* closeButton_ = nullptr;
  GameObject* countdown_ = nullptr;
  RectTransform* badge_ = nullptr;
  Text* badgeTxt_ = nullptr;
  Text* countdownTxt_ = nullptr;
  Text* networkTxt_ = nullptr;
  Text* hintTxt_ = nullptr;
  Text* rewardTxt_ = nullptr;
  Text* rewardHintTxt_ = nullptr;
  Image* progressFill_ = nullptr;
};

}  // namespace platform::services
