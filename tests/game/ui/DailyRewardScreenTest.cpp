/*
 * Plays the daily reward calendar from launch to claim through the real main scene. Launch stores
 * a returning player's data, sets the clock and the time server and loads the scene; the tests
 * then tap by object name and compare the calendar, the claim pop-up, the widget and the scheduled
 * reminders. Item indexes start at 0 while the days shown start at 1, so launch day 3 belongs to
 * index 2. Stored data and the server must be ready before the scene loads.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/services/NotificationController.h"
#include "game/ui/ActiveDailyReward.h"
#include "game/ui/DailyRewardController.h"
#include "game/ui/DailyRewardListItem.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Notifications.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "support/NtpTestServer.h"
#include "tests/game/scene/PlayableMainScene.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using platform::services::Notifications;

constexpr int kDay = 86400;
constexpr int kInstallDay = 1767225600;  // 2026-01-01, the fixture's clock is on UTC

// A returning player's launch on some day after installing, with a time server that
// agrees with the device clock (or none), played through the real screens.
class DailyRewardScreen : public testing_support::GameFixture {
 protected:
  void Launch(int day, const std::string& days, bool network = true, int tickets = 0) {
    PlayerPrefs::SetInt("MatchCount", 1);
    PlayerPrefs::SetInt("Ticket", tickets);
    PlayerPrefs::SetInt("MergeTutorial", 2);
    // Installed at 9:00 but launched at 8:00, so on day 3 only 2 days and 23 hours have passed.
    // The reward is still the third, because days are counted by date and not by full 24 hours.
    PlayerPrefs::SetInt("InstallTime", kInstallDay + 9 * 3600);
    PlayerPrefs::SetInt("InstallDay", kInstallDay);
    // One number per day: 2 is claimed, 1 is expired and 0 is neither. An empty argument writes no
    // entry, as for a player who has not opened a reward yet.
    if (!days.empty()) PlayerPrefs::SetString("DailyRewards", days);
    // 8:00 is before the 10:00 reminders, so the one for the launch day is still pending.
    const std::int64_t now = std::int64_t{kInstallDay} + std::int64_t{day} * kDay + 8 * 3600;
    clock->SetUtc(now);
    if (network) server = std::make_unique<testing_support::NtpTestServer>(now);
    LoadPlayableMainScene(Loop());
    EventManager::alertEvent.Add([this](const std::string& message) { alerts.push_back(message); });
    screen = Loop().scene().FindObjectOfType<UIController>();
    // Gives the time request a second to be answered before the first tap; the calendar cannot
    // offer a day without it.
    RunFor(1);
  }

  // Sixty frames to the second, with a fraction of a frame cut off.
  void RunFor(double seconds) { Loop().RunFrames(static_cast<int>(seconds * 60)); }
  bool Tap(const std::string& name) {
    const bool hit = platform::EventSystem::current()->Tap(name);
    Loop().RunFrames(2);
    return hit;
  }
  DailyRewardController& Calendar() { return *screen->dailyRewardController->GetComponent<DailyRewardController>(); }
  DailyRewardListItem& Item(int index) { return *Calendar().items.at(static_cast<std::size_t>(index)); }
  PopUp& Claim() { return *screen->popUp(PopUpType::DailyRewardClaim); }
  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

  std::unique_ptr<testing_support::NtpTestServer> server;
  UIController* screen = nullptr;
  std::vector<std::string> alerts;
};

TEST_F(DailyRewardScreen, DayThreeAfterASkippedDayClaimsTheDoubledBoostAndItsWidgetCountsDown) {
  Launch(3, "2,0,0", true, 1);
  Gamification& game = *Gamification::Instance();
  ASSERT_EQ(game.GetDailyReward(2)->type, DailyRewardType::MatchGemEarnings);
  EXPECT_TRUE(Shown(screen->dailyRewardBadge));
  // The reminders were scheduled at the board's first opening: day 3's is still to ring.
  EXPECT_EQ(Notifications::Status(10002), platform::services::NotificationStatus::Scheduled);

  ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
  ASSERT_TRUE(Shown(screen->dailyRewardController));
  EXPECT_EQ(Item(0).state(), DailyRewardState::Claimed);
  // Stored as 0, neither claimed nor expired. Once the calendar knows that today is day 3, the
  // unclaimed day 2 turns to expired, and the stored state checked below follows as 1.
  EXPECT_EQ(Item(1).state(), DailyRewardState::Expired);
  EXPECT_TRUE(Shown(&Item(1).stamp->gameObject()));
  EXPECT_EQ(Item(2).state(), DailyRewardState::None);
  EXPECT_TRUE(Item(2).isActive());
  EXPECT_FALSE(Item(3).isActive());
  EXPECT_EQ(game.dailyRewardStats()[1], 1);
  // Names count from 1 with two digits, which is why a tap on "-03" opens index 2.
  EXPECT_EQ(Item(6).gameObject().name(), "DailyRewardListItem-07");

  ASSERT_TRUE(Tap("DailyRewardListItem-03"));
  ASSERT_TRUE(Claim().isOpen());
  // The calendar gives way to the claim pop-up and is back once the claim is done.
  EXPECT_FALSE(Shown(screen->dailyRewardController));
  EXPECT_EQ(Claim().dailyRewardDayTxt->text(), "DAY 3");
  EXPECT_EQ(Claim().dailyRewardTitleTxt->text(), "Extra Gems");
  EXPECT_EQ(Claim().dailyRewardDetailTxt->text(),
            "2x Kill Gem earnings.\n<size=60><color=#F03FF8>For 3 Battles</color></size>");

  // A ticket held: it doubles the claim in place of a video.
  EXPECT_FALSE(Shown(&Claim().dailyRewardClaimButtons[1]->gameObject()));
  ASSERT_TRUE(Tap("ClaimDRTicketBtn"));
  ASSERT_FALSE(Claim().isOpen());
  EXPECT_EQ(game.ticket(), 0);
  EXPECT_TRUE(Shown(screen->dailyRewardController));
  EXPECT_EQ(Item(2).state(), DailyRewardState::Claimed);
  EXPECT_TRUE(Shown(&Calendar().tomorrowLabel->gameObject()));
  EXPECT_FALSE(Shown(screen->dailyRewardBadge));
  // The ids are 10000 plus the index: claiming index 2 removes today's reminder, while tomorrow's,
  // 10003, stays.
  EXPECT_EQ(Notifications::Status(10002), platform::services::NotificationStatus::Unknown);
  EXPECT_EQ(Notifications::Status(10003), platform::services::NotificationStatus::Scheduled);

  ActiveDailyReward& widget = *screen->activeDailyReward;
  EXPECT_TRUE(Shown(widget.content));
  // The 3 battles of the plain reward doubled by the ticket.
  EXPECT_EQ(widget.countTxt->text(), "x6");
  EXPECT_FLOAT_EQ(widget.fill->fillAmount(), 1.0f);
  game.UseActiveDailyReward();
  EXPECT_EQ(widget.countTxt->text(), "x5");
  // The fill is measured against the doubled total: 5 of 6 remain, not 5 of 3.
  EXPECT_FLOAT_EQ(widget.fill->fillAmount(), 5.0f / 6.0f);
}

TEST_F(DailyRewardScreen, AnAllDayBonusShowsNoCountAndCannotBeDoubled) {
  // Day 12 is index 11. With no stored days, the eleven before it must all come out as expired at
  // the end.
  Launch(12, "");
  Gamification& game = *Gamification::Instance();
  ASSERT_EQ(game.GetDailyReward(11)->type, DailyRewardType::BonusDuration);
  ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
  ASSERT_TRUE(Tap("DailyRewardListItem-12"));
  ASSERT_TRUE(Claim().isOpen());
  // Neither the video nor the ticket button is offered, which leaves only the plain claim.
  EXPECT_FALSE(Shown(&Claim().dailyRewardClaimButtons[1]->gameObject()));
  EXPECT_FALSE(Shown(&Claim().dailyRewardClaimButtons[2]->gameObject()));
  ASSERT_TRUE(Tap("ClaimDRBtn"));
  EXPECT_FALSE(Claim().isOpen());
  ASSERT_TRUE(game.hasActiveDailyReward());
  // Runs out at the midnight that ends day 12, which is the start of day 13, no matter at what
  // hour it was claimed.
  EXPECT_EQ(game.activeDailyReward()->expireTime, kInstallDay + 13 * kDay);
  EXPECT_TRUE(Shown(screen->activeDailyReward->content));
  EXPECT_FALSE(Shown(screen->activeDailyReward->countBadge));
  // Eleven earlier days passed unclaimed.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(game.dailyRewardStats()[static_cast<std::size_t>(i)], 1) << i;
}

TEST_F(DailyRewardScreen, WithoutNetworkTimeTheCalendarSaysSoAndOffersNothing) {
  // No time server is started, so the device clock alone is not enough to pick a day.
  Launch(3, "", false);
  ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
  EXPECT_EQ(alerts, std::vector<std::string>{"NO INTERNET CONNECTION\nCANNOT RETRIEVE DATA"});
  EXPECT_TRUE(Shown(Calendar().tapBlocker));
  EXPECT_TRUE(Calendar().items.empty());
  // -1 stands for no known day; with no items built there is also nothing to tap.
  EXPECT_EQ(Calendar().todayIndex, -1);
  EXPECT_FALSE(Tap("DailyRewardListItem-03"));
}

TEST_F(DailyRewardScreen, RemindersAreScheduledOnceOnEachRewardDayAtTheirHour) {
  // The install day itself has no reward, so all the reminders still lie ahead and can be counted.
  Launch(0, "");
  const auto scheduled = Notifications::Scheduled();
  const int days = Gamification::Instance()->dailyRewardCount();
  ASSERT_EQ(static_cast<int>(scheduled.size()), days);
  for (int i = 0; i < days; ++i) {
    const auto found = Notifications::Find(10000 + i);
    ASSERT_TRUE(found) << i;
    // Index 0 rings at 10:00 on the day after installing, index 1 a day later, and so on, once
    // each with no repeat.
    EXPECT_EQ(found->fireTime, std::int64_t{kInstallDay} + (i + 1) * kDay + 10 * 3600) << i;
    EXPECT_EQ(found->repeatSeconds, 0);
    EXPECT_EQ(found->channel, "dailyRewards");
  }
  EXPECT_FALSE(Notifications::Find(10000 + days));
  // The request is made once: a cancelled reminder stays cancelled when the board opens again.
  Notifications::Cancel(10005);
  // Stands for the board opening again. The stored request flag keeps Init from scheduling anew,
  // otherwise 10005 would come back.
  NotificationController::Instance()->Init();
  EXPECT_FALSE(Notifications::Find(10005));
  EXPECT_TRUE(PlayerPrefs::HasKey("DidRequestNotification"));
}

}  // namespace
}  // namespace Quillon
