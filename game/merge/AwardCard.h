#pragma once

#include <string>

#include "platform/anim/AnimationEventHandler.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animation;
class Image;
class Text;
}  // namespace platform

namespace Quillon {

class AwardChest;

// One card of a card award: revealed with a pop, then flown into the board slot held for
// it, where it becomes a card of the formation.
class AwardCard : public platform::AnimationEventHandler {
 public:
  static constexpr const char* kRevealClip = "AwardCardReveal";
  static constexpr const char* kRevealEndEvent = "DidRevealCard";
  static constexpr float kLocateSeconds = 0.25f;
  static constexpr float kLocatedScale = 0.6666667f;
  // The card lands a little below the slot's centre, where the slot draws its picture.
  static constexpr float kLandingDrop = 0.5f;

  AwardChest* chest = nullptr;
  platform::Image* avatar = nullptr;
  platform::Text* nameTxt = nullptr;
  platform::Text* levelTxt = nullptr;
  platform::Animation* anim = nullptr;  // the reveal; its end event starts the flight
  int targetSlotIndex = -1;

  int level() const { return level_; }
  void setLevel(int value);

  platform::Routine Show(float delay);
  void Locate();
  void DidLocateCard();
  void AnimationEvent(const std::string& type) override;

 private:
  int level_ = 0;
  platform::TweenHandle moveTween_;
  platform::TweenHandle scaleTween_;
};

}  // namespace Quillon
