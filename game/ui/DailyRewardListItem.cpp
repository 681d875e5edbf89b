/*
 * Presents one calendar day and lets the player open its claim. Refresh fills in the texts and
 * icon from the reward at this item's index, while the owning controller sets the state and then
 * whether the day is open. Being open drives the button and the pulse together, and a tap sends a
 * sound and the event that shows the claim.
 */
#include "game/ui/DailyRewardListItem.h"

#include <string>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/DailyRewardSprites.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillon {

void DailyRewardListItem::Start() {
  if (launchBtn) launchBtn->onClick().AddListener([this](platform::GameObject&) { LaunchHandler(); });
  Refresh();
}

void DailyRewardListItem::OnDisable() {
  // The pulse may stop at any scale, so the target is put back to full size. It starts again only
  // through setIsActive(true).
  pulse_.Kill();
  if (pulseTarget) pulseTarget->setLocalScale(glm::vec3(1));
}

const DailyReward* DailyRewardListItem::dailyReward() const {
  const Gamification* game = Gamification::Instance();
  return game ? game->GetDailyReward(index) : nullptr;
}

void DailyRewardListItem::Refresh() {
  if (dayTxt) dayTxt->setText("DAY " + std::to_string(index + 1));
  const DailyReward* reward = dailyReward();
  // The day number is already set, so an index without a reward still shows its day.
  if (!reward) return;
  if (awardTxt) awardTxt->setText(reward->thumbAwardLabel());
  if (icon) icon->setSprite(DailyRewardSprites::Icon(reward->type));
}

void DailyRewardListItem::setState(DailyRewardState value) {
  state_ = value;
  if (!stamp) return;
  // Sprites start at the first state after None: value 1 uses picture 0. A state with no sprite
  // hides the stamp.
  const int picture = static_cast<int>(value) - 1;
  const bool stamped = value != DailyRewardState::None && picture < static_cast<int>(stampSprites.size());
  if (stamped) stamp->setSprite(stampSprites[static_cast<std::size_t>(picture)]);
  stamp->gameObject().SetActive(stamped);
}

void DailyRewardListItem::setIsActive(bool value) {
  isActive_ = value;
  if (launchBtn) launchBtn->setInteractable(value);
  // Ending the old pulse and resetting the scale first keeps repeated calls from stacking tweens
  // or starting from an enlarged face.
  pulse_.Kill();
  if (pulseTarget) pulseTarget->setLocalScale(glm::vec3(1));
  if (value && pulseTarget && gameObject().activeInHierarchy())
    pulse_ = platform::Tween::Scale(*pulseTarget, 1.06f, 0.5f)
                 .SetEase(platform::Ease::InOutSine)
                 .SetLoops(-1, platform::LoopType::Yoyo)
                 .SetLink(gameObject());
}

void DailyRewardListItem::LaunchHandler() {
  if (!isActive_) return;
  if (EventManager* bus = EventManager::Instance()) {
    bus->SendEvent(SoundEventType::ButtonTap);
    bus->SendEvent(GameEventType::ShowDailyRewardClaim);
  }
}

}  // namespace Quillon
