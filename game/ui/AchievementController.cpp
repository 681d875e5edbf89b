/*
 * Fills the achievements list with one row per mission and keeps the rows stacked by progress.
 * Start builds, refreshes and sorts them, and later showings repeat the last two steps on the same
 * rows. A claim that waits for a video or ticket is remembered by its mission type in
 * rewardVideoListener, and ClaimRewardedAchievement later resolves it to a row and claims it at
 * double value.
 */
#include "game/ui/AchievementController.h"

#include <algorithm>
#include <string>

#include "game/config/GameSettings.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/services/Advertising.h"
#include "game/ui/AchievementListItem.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Quillon {

void AchievementController::Start() {
  ScrolledController::Start();
  BuildItems();
  RefreshItems();
  SortItems();
  // The list opens at its top with no leftover scrolling; the horizontal position is kept.
  if (scrollRect) scrollRect->StopMovement();
  if (itemContainer) itemContainer->setAnchoredPosition({itemContainer->anchoredPosition().x, 0});
}

void AchievementController::BuildItems() {
  const Gamification* game = Gamification::Instance();
  if (!game || !itemTemplate || !itemContainer) return;
  for (const Achievement& mission : game->achievementManager.achievements) {
    AchievementListItem& item = itemTemplate(itemContainer->transform());
    // The fields are filled before Refresh, which reads the type and the metadata.
    item.type = mission.type;
    item.meta = game->gameSettings().metadata.GetAchievementMeta(mission.type);
    item.controller = this;
    item.cardCollector = cardCollector;
    item.gemCollector = gemCollector;
    item.Refresh(true);
    items.push_back(&item);
  }
}

void AchievementController::OnEnable() {
  if (items.empty()) return;  // the first showing builds them at its start
  RefreshItems();
  SortItems();
}

void AchievementController::OnDisable() {
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::Achievements);
  ScrolledController::OnDisable();
}

void AchievementController::RefreshItems() {
  for (AchievementListItem* item : items) item->Refresh(true);
}

void AchievementController::SortItems() {
  // A copy is sorted so that items stays in stored order, and the stable sort lets missions with
  // equal progress keep that order.
  std::vector<AchievementListItem*> sorted = items;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const AchievementListItem* a, const AchievementListItem* b) { return a->progress() > b->progress(); });
  const float top = verticalPadding.empty() ? 0 : verticalPadding[0];
  const float bottom = verticalPadding.size() > 1 ? verticalPadding[1] : 0;
  float y = top;
  for (AchievementListItem* item : sorted) {
    // Rows grow downwards along negative y. With a top padding of 10, an expanded height of 200
    // and a plain one of 100, a claimable row sits at -10, the next at -210, and the content is
    // 310 plus the bottom padding high.
    const float height = item->canClaim() ? expandedItemHeight : itemHeight;
    if (item->rect) {
      item->rect->setAnchoredPosition({item->rect->anchoredPosition().x, -y});
      item->rect->setSizeDelta({item->rect->sizeDelta().x, height});
    }
    y += height;
  }
  SetContentHeight(y + bottom);
}

AchievementListItem* AchievementController::rewardVideoItem() const {
  if (rewardVideoListener == AchievementType::None) return nullptr;
  const auto found = std::find_if(items.begin(), items.end(),
                                  [this](const AchievementListItem* item) { return item->type == rewardVideoListener; });
  return found == items.end() ? nullptr : *found;
}

bool AchievementController::ShallAwardPlayer() {
  AchievementListItem* item = rewardVideoItem();
  if (!item) return false;
  Advertising::SendAdAction(std::string("AwardRV") + AchievementTypeName(item->type));
  // Forgotten before the claim, so a second grant finds no item and returns false.
  rewardVideoListener = AchievementType::None;
  item->ClaimHandler(true);
  return true;
}

bool ClaimRewardedAchievement(UIController* screen) {
  if (!screen) return false;
  // While the achievements screen is showing, its answer is final and the notice is not tried.
  if (screen->achievementController && screen->achievementController->activeInHierarchy()) {
    auto* list = screen->achievementController->GetComponent<AchievementController>();
    return list && list->ShallAwardPlayer();
  }
  const PopUp* notice = screen->IsPopUpOpen(PopUpType::AchievementComplete) ? screen->popUp(PopUpType::AchievementComplete)
                                                                           : nullptr;
  if (!notice || !notice->achievementItem || !notice->achievementItem->canClaim()) return false;
  notice->achievementItem->ClaimHandler(true);
  return true;
}

}  // namespace Quillon
