#pragma once

#include <functional>
#include <vector>

#include "game/config/GameMetadata.h"
#include "game/progression/Achievement.h"
#include "game/ui/EarningCollectorListener.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

class AchievementController;
class EarningCollector;

// One mission as a card of the achievements list (or of the notice that a mission is
// complete): its title and picture, "Mission N", the progress and its bar, the award,
// and once it can be claimed, the claim buttons. A claim pays the award from the
// award's picture through the screen's collectors and shows the mission's next level
// when the last coin has landed.
class AchievementListItem : public platform::Component, public EarningCollectorListener {
 public:
  AchievementType type = AchievementType::None;
  AchievementMeta meta;
  // The list the item belongs to; null for the notice's item.
  AchievementController* controller = nullptr;
  platform::RectTransform* rect = nullptr;  // the item's own rectangle, for the list's stacking
  std::vector<platform::GameObject*> backgrounds;  // 0 in progress, 1 claimable
  platform::Image* iconImage = nullptr;
  platform::Text* titleTxt = nullptr;
  platform::Text* missionTxt = nullptr;
  platform::Text* progressTxt = nullptr;
  platform::RectTransform* progressBar = nullptr;  // the fill, barWidth wide when complete
  platform::Image* progressBarImage = nullptr;
  float barWidth = 0;
  std::vector<platform::SpritePtr> barSprites;  // 0 for gem awards, 1 otherwise
  platform::Text* awardTxt = nullptr;
  platform::Image* awardImage = nullptr;
  std::vector<platform::SpritePtr> awardSprites;  // 0 gems, 1 cards
  platform::GameObject* claimButtons = nullptr;
  platform::GameObject* claimBtn = nullptr;
  platform::GameObject* claimRvBtn = nullptr;
  platform::GameObject* claimTicketBtn = nullptr;
  EarningCollector* cardCollector = nullptr;
  EarningCollector* gemCollector = nullptr;
  // Told when a claim's payout has landed (the notice presents the next mission then).
  std::function<void()> onCollected;

  const Achievement* achievement() const;
  float progress() const;
  bool canClaim() const;
  // While its award is on its way the item takes no second claim.
  bool isCollecting() const { return collecting_; }

  // Takes the mission of `type` again; `full` also redraws its title and pictures.
  void Refresh(bool full = false);
  // The item's buttons: "MissionClaimBtn", "MissionClaimRvBtn", "MissionClaimTicketBtn".
  void ButtonHandler(platform::GameObject& sender);
  // Pays the award (twice over when multiplied) and moves the mission to its next level.
  void ClaimHandler(bool isMultiplied);
  void DidCompleteCollection() override;

 private:
  platform::SpritePtr MissionIcon() const;

  bool collecting_ = false;
};

}  // namespace Quillon
