#pragma once

#include <functional>
#include <vector>

#include "game/ui/ScrolledController.h"

namespace platform {
class GameObject;
class RectTransform;
class Transform;
}  // namespace platform

namespace Quillon {

class DailyRewardListItem;

// The daily-reward calendar: every day of the list laid out a week at a time (days 1
// to 4, then 5 to 7 with the bigger weekly day last), today's day open to claim.
// Which day is today comes from network time alone; without it the screen says so and
// stays blocked.
class DailyRewardController : public ScrolledController {
 public:
  using ItemTemplate = std::function<DailyRewardListItem&(platform::Transform& parent)>;
  ItemTemplate dailyItemTemplate;
  ItemTemplate weeklyItemTemplate;  // every seventh day
  // Optional: a heading for week `week` whose top lies at `y` in the content.
  std::function<void(platform::Transform& parent, int week, float y)> weekHeading;
  float weekHeight = 0;
  platform::GameObject* tapBlocker = nullptr;
  platform::RectTransform* tomorrowLabel = nullptr;
  std::vector<DailyRewardListItem*> items;
  int todayIndex = -1;
  // Network time on the local clock, 0 without it; the game's own query when not set.
  std::function<int()> networkClock;

  static constexpr const char* kNoNetworkAlert = "NO INTERNET CONNECTION\nCANNOT RETRIEVE DATA";

  void OnEnable() override;
  void OnDisable() override;

  // The item of today, or none.
  DailyRewardListItem* todayItem() const;
  // Builds the items once.
  void BuildList();
  void Refresh();
};

}  // namespace Quillon
