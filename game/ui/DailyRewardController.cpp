/*
 * Builds the reward calendar once and brings it up to date each time the screen is enabled.
 * OnEnable needs a positive network time before it lifts the tap blocker, lays out the items,
 * works out today's index and calls Refresh. Refresh copies the saved states from Gamification
 * into the items, opens today's item if it is unclaimed and scrolls to its week. Leaving the
 * screen asks for a card deck refresh.
 */
#include "game/ui/DailyRewardController.h"

#include <algorithm>
#include <cstdio>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/DailyRewardListItem.h"
#include "game/util/Shown.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

namespace {
constexpr int kDaysPerWeek = 7;
constexpr int kFirstRowDays = 4;
constexpr float kTomorrowLeftmost = 70;
constexpr float kHeadingRise = 76;  // a week's heading starts this far above its first row

}  // namespace

// Gives null both before today is known (-1) and once today lies past the end of the list, so
// callers must check.
DailyRewardListItem* DailyRewardController::todayItem() const {
  if (todayIndex < 0 || static_cast<std::size_t>(todayIndex) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(todayIndex)];
}

void DailyRewardController::OnEnable() {
  todayIndex = -1;
  SetShown(tapBlocker, true);
  if (tomorrowLabel) SetShown(&tomorrowLabel->gameObject(), false);

  const int now = networkClock ? networkClock() : Utilities::liveTime();
  // Returning here leaves the blocker up and todayIndex at -1, so no day can be taken for today.
  if (now <= 0) {
    if (EventManager* bus = EventManager::Instance()) bus->SendAlertEvent(kNoNetworkAlert);
    return;
  }
  SetShown(tapBlocker, false);
  BuildList();
  Config::liveToday = Utilities::SecondsToMidnight(now);
  // The day count starts at 1 while items start at 0: on day 1 today is item 0.
  todayIndex = Config::daysSinceInstall() - 1;
  Refresh();
}

void DailyRewardController::OnDisable() {
  ScrolledController::OnDisable();
  // When the object or its scene is being torn down there is no screen to go back to, so no
  // refresh is sent.
  if (gameObject().isDestroyQueued() || gameObject().scene().isDestroying()) return;
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(UIRefreshType::RefreshCardDeck);
}

void DailyRewardController::BuildList() {
  // Items outlive closing the screen; a later opening finds them here and goes on to Refresh
  // alone.
  if (!items.empty() || !itemContainer) return;
  const Gamification* game = Gamification::Instance();
  const int count = game ? game->dailyRewardCount() : 0;
  const float top = verticalPadding.empty() ? 0 : verticalPadding[0];
  const float bottom = verticalPadding.size() < 2 ? 0 : verticalPadding[1];
  for (int i = 0; i < count; ++i) {
    const bool weekly = (i + 1) % kDaysPerWeek == 0;
    const ItemTemplate& make = weekly ? weeklyItemTemplate : dailyItemTemplate;
    if (!make) continue;
    DailyRewardListItem& item = make(itemContainer->transform());
    item.transform().setLocalScale(glm::vec3(1));
    char name[48];
    std::snprintf(name, sizeof name, "DailyRewardListItem-%02d", i + 1);
    item.gameObject().setName(name);
    item.index = i;
    item.setIsActive(false);
    // Columns 0 to 3 fill a week's first row and 4 to 6 its second. Day 13 (i = 12) has column 5,
    // so x is itemHeight * 1 + 10 and y is one itemHeight plus one weekHeight below the top
    // padding.
    const int column = i % kDaysPerWeek;
    const float x = itemHeight * static_cast<float>(column < kFirstRowDays ? column : column - kFirstRowDays) + 10;
    const float y = -(itemHeight * (column >= kFirstRowDays ? 1.0f : 0.0f) +
                      static_cast<float>(i / kDaysPerWeek) * weekHeight) - top;
    if (auto* rect = item.gameObject().GetComponent<platform::RectTransform>()) rect->setAnchoredPosition({x, y});
    items.push_back(&item);
  }
  // Rounds up so that a part week gets its full height: 10 days give 16 / 7 = 2 weeks.
  const int weeks = (count + kDaysPerWeek - 1) / kDaysPerWeek;
  // In the gap above each week: the top padding for the first, the gap after the one before for the rest.
  if (weekHeading)
    for (int week = 0; week < weeks; ++week)
      weekHeading(itemContainer->transform(), week, -static_cast<float>(week) * weekHeight - top + kHeadingRise);
  SetContentHeight(static_cast<float>(weeks) * weekHeight + top + bottom);
}

void DailyRewardController::Refresh() {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  // Must come before the states are read below, so that days expired by this call are stamped in
  // the same refresh.
  game->ExpirePassedDailyRewards(todayIndex);
  const auto& stats = game->dailyRewardStats();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The saved list may be shorter than the calendar; days beyond it take state 0.
    const int state = i < stats.size() ? stats[i] : 0;
    items[i]->setState(static_cast<DailyRewardState>(state));
    items[i]->setIsActive(false);
  }

  DailyRewardListItem* today = todayItem();
  if (!today) {
    if (!items.empty())
      if (auto* first = items.front()->gameObject().GetComponent<platform::RectTransform>()) ScrollTo(*first);
    return;
  }
  // Integer division rounds down to the week's first day: index 9 gives 9 / 7 * 7 = 7. The result
  // is at most todayIndex, so it stays within the list.
  const auto* weekStart = items[static_cast<std::size_t>(todayIndex / kDaysPerWeek * kDaysPerWeek)]
                              ->gameObject().GetComponent<platform::RectTransform>();
  if (weekStart) ScrollTo(*weekStart);
  today->setIsActive(today->state() == DailyRewardState::None);
  const bool dayIsGone = today->state() != DailyRewardState::None;
  const std::size_t next = static_cast<std::size_t>(todayIndex) + 1;
  // Tomorrow is pointed out only once today is claimed or expired, and only if the calendar has
  // another day.
  if (dayIsGone && tomorrowLabel && next < items.size()) {
    const auto* nextRect = items[next]->gameObject().GetComponent<platform::RectTransform>();
    if (nextRect) {
      const glm::vec2 at = nextRect->anchoredPosition();
      tomorrowLabel->setAnchoredPosition({std::max(at.x, kTomorrowLeftmost), at.y});
    }
    tomorrowLabel->gameObject().SetActive(true);
    // Later siblings draw on top, so the label is not hidden behind the items.
    tomorrowLabel->transform().SetAsLastSibling();
  }
}

}  // namespace Quillon
