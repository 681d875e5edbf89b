#include "app/common/GalleryDailyShots.h"

#include <cstdio>

#include "app/common/ScreenTaps.h"
#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "game/ui/DailyRewardController.h"
#include "game/ui/UIController.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace stompfest {

namespace {
constexpr int kToday = 10;  // days since install: the reward of index 9 is today's
constexpr int kSecondsPerDay = 86400;

// A player who installed ten days ago, claimed most days and missed three: the
// gallery has no time server, so the calendar reads today from the device clock.
void PreparePlayer() {
  Quillon::Gamification* game = Quillon::Gamification::Instance();
  Quillon::DailyRewardController* calendar = Calendar();
  if (!game || !calendar) return;
  const int midnight = Quillon::Utilities::SecondsToMidnight(Quillon::Utilities::localTime());
  Quillon::Config::installDay = midnight - kToday * kSecondsPerDay;
  Quillon::Config::liveToday = midnight;
  // Today's week shows a claimed day, a missed one and today.
  for (int day : {0, 1, 3, 4, 6, 7}) game->MarkDailyRewardClaimed(day);
  calendar->networkClock = [] { return Quillon::Utilities::localTime(); };
}
}  // namespace

std::vector<GalleryShot> DailyRewardGalleryShots() {
  std::vector<GalleryShot> shots;
  GalleryShot calendar;
  calendar.name = "daily-rewards";
  calendar.ready = IsMergeBoardShown;
  calendar.show = [] {
    PreparePlayer();
    // Over whatever the shots before left open, as the menu's button opens it.
    Quillon::UIController* screen = ScreenController();
    if (!screen) return;
    for (const auto& [type, popUp] : screen->popUpLib) screen->HidePopUp(type);
    for (platform::GameObject* other : {screen->achievementController, screen->leagueController})
      if (other) other->SetActive(false);
    screen->SwitchGameMenu(false);
    if (screen->dailyRewardController) screen->dailyRewardController->SetActive(true);
  };
  calendar.settleSeconds = 1.2;
  shots.push_back(calendar);

  GalleryShot claim;
  claim.name = "daily-reward-claim";
  claim.show = [] {
    char name[48];
    std::snprintf(name, sizeof name, "DailyRewardListItem-%02d", kToday);
    if (platform::EventSystem* events = platform::EventSystem::current()) events->Tap(name);
  };
  claim.settleSeconds = 1.2;
  claim.hide = [] {
    TapButton("CloseBtn");
  };
  shots.push_back(claim);
  return shots;
}

}  // namespace stompfest
