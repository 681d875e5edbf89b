#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class AnimationEventHandler;
class Image;
}  // namespace platform

namespace Quillon {

// A full-screen fade that runs each time its object is shown: it darkens the screen,
// reports "DidFadeIn" to its handler (the pop-up hides its body behind it), holds a
// moment and clears, reporting "DidFadeOut". It stays shown until its handler hides it.
class PopUpFader : public platform::Component {
 public:
  static constexpr float kFadeSeconds = 0.35f;
  static constexpr float kHoldSeconds = 0.2f;

  platform::Image* image = nullptr;
  platform::AnimationEventHandler* handler = nullptr;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetAlpha(float alpha);
  void FadeOut();
  platform::TweenHandle tween_;
};

}  // namespace Quillon
