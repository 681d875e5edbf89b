#pragma once

#include <functional>
#include <vector>

#include "game/progression/AchievementTypes.h"
#include "game/ui/ScrolledController.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Quillon {

class AchievementListItem;
class EarningCollector;
class UIController;

// The achievements screen: one item per mission, the best progress at the top and
// claimable missions opened up with their claim buttons.
class AchievementController : public ScrolledController {
 public:
  // Makes one item under the list's content.
  std::function<AchievementListItem&(platform::Transform& parent)> itemTemplate;
  EarningCollector* cardCollector = nullptr;
  EarningCollector* gemCollector = nullptr;
  float expandedItemHeight = 0;
  std::vector<AchievementListItem*> items;  // in stored order
  // The mission whose claim waits for a video or a ticket; None when none does.
  AchievementType rewardVideoListener = AchievementType::None;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void RefreshItems();
  // Highest progress first, then stacked from the top; the content takes their heights.
  void SortItems();
  // The item remembered for a video or ticket claim, or null.
  AchievementListItem* rewardVideoItem() const;
  // The granted reward of a video or ticket claim: the remembered item claims doubled.
  bool ShallAwardPlayer();

 private:
  void BuildItems();
};

// A granted video or ticket of an achievement claim: the item remembered by the shown
// achievements screen, or else the notice's item, claims doubled. False when neither waits.
bool ClaimRewardedAchievement(UIController* screen);

}  // namespace Quillon
