#pragma once

#include <vector>

#include "game/progression/DailyRewardTypes.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Quillon {

// One day of the daily-reward calendar: its number, what it gives, a stamp once it is
// claimed or expired, and (today only) a pulse and a tappable face that opens the claim.
class DailyRewardListItem : public platform::Component {
 public:
  int index = 0;
  platform::Text* dayTxt = nullptr;
  platform::Text* awardTxt = nullptr;
  platform::Image* icon = nullptr;
  platform::Image* stamp = nullptr;
  std::vector<platform::SpritePtr> stampSprites;  // expired, claimed
  platform::Button* launchBtn = nullptr;
  platform::Transform* pulseTarget = nullptr;  // the face that breathes while today is open

  void Start() override;
  void OnDisable() override;

  const DailyReward* dailyReward() const;
  DailyRewardState state() const { return state_; }
  void setState(DailyRewardState value);
  bool isActive() const { return isActive_; }
  void setIsActive(bool value);

  // The texts and the icon of its day.
  void Refresh();

 private:
  void LaunchHandler();

  DailyRewardState state_ = DailyRewardState::None;
  bool isActive_ = false;
  platform::TweenHandle pulse_;
};

}  // namespace Quillon
