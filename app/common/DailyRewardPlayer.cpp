/*
 * Claims the day's reward by tapping through the calendar, with a short pause between steps so
 * each screen can appear before it is examined. A step that finds nothing to tap is skipped, and
 * the closing steps at the end still run, each after checking that its screen is open.
 */
#include "app/common/DailyRewardPlayer.h"

#include <cstdio>

#include "app/common/ScreenTaps.h"
#include "game/config/Config.h"
#include "game/ui/DailyRewardController.h"
#include "game/ui/UIController.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"

namespace stompfest {

namespace {
constexpr float kLookSeconds = 0.4f;
constexpr float kGiveUpSeconds = 8;

bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

}  // namespace

platform::Routine ClaimTodaysDailyReward() {
  const Quillon::UIController* screen = ScreenController();
  if (!screen || !Shown(screen->dailyRewardBadge) || !TapButton("DailyRewardControllerBtn")) co_return;
  co_await platform::WaitForSeconds(kLookSeconds);
  Quillon::DailyRewardController* calendar = Calendar();
  const Quillon::DailyRewardListItem* today = calendar ? calendar->todayItem() : nullptr;
  char name[48];
  // Item names count from one with two digits: todayIndex 4 gives "DailyRewardListItem-05".
  // Without a calendar the name ends in 00 but is never tapped, because today is null.
  std::snprintf(name, sizeof name, "DailyRewardListItem-%02d", calendar ? calendar->todayIndex + 1 : 0);
  platform::EventSystem* events = platform::EventSystem::current();
  if (today && events && events->Tap(name)) {
    co_await platform::WaitForSeconds(kLookSeconds);
    if (IsPopUpOpen(Quillon::PopUpType::DailyRewardClaim)) {
      // The plain claim is only a fallback for when the ticket button cannot be tapped.
      if (!TapButton("ClaimDRTicketBtn")) TapButton("ClaimDRBtn");
      // The time limit keeps a pop-up that stays open from holding up the caller forever.
      const float until = platform::Time::time() + kGiveUpSeconds;
      co_await platform::WaitUntil([until] {
        return !IsPopUpOpen(Quillon::PopUpType::DailyRewardClaim) || platform::Time::time() > until;
      });
      platform::Log::Info("bot: claimed daily reward day ", calendar->todayIndex + 1);
    }
  }
  co_await platform::WaitForSeconds(kLookSeconds);
  // Back to the board: the calendar's own button (the claim pop-up's close when it stayed).
  if (IsPopUpOpen(Quillon::PopUpType::DailyRewardClaim)) TapButton("CloseBtn");
  co_await platform::WaitForSeconds(kLookSeconds);
  if (calendar && calendar->gameObject().activeInHierarchy()) TapButton("CloseBtn");
  co_await platform::WaitForSeconds(kLookSeconds);
}

}  // namespace stompfest
