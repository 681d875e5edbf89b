/*
 * Loads the main scene through the frame loop and checks how it answers focus changes, analytics,
 * match starts, rewards and remote configuration. Tests act from outside, by events on the
 * EventManager, by PlayerPrefs or by moving the fixture's clock, then run frames and read the
 * outcome from Gamification, Config, the log or the recorded alerts. Engine, Gamification and
 * Config are looked up or static rather than held by the fixture, so a test can reload the scene
 * and go on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/scene/MainScene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/time/Time.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;

class SceneDriver : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    RegisterMainScene();
    Loop().LoadScene(kMainSceneName);
    // Added after the scene is loaded; a test in which the scene loads again has to add it once
    // more.
    EventManager::alertEvent.Add([this](const std::string& message) { alerts.push_back(message); });
  }
  // Looks the component up at each call, so after a reload it gives the new scene's Engine. A
  // reference kept across the reload would point at the old one.
  Quillon::Engine& driver() { return *Loop().scene().FindObjectOfType<Quillon::Engine>(); }
  Gamification& game() { return *Gamification::Instance(); }

  // Leaves the app at the current clock time and comes back after `away` seconds.
  void LeaveFor(double away) {
    Loop().SetApplicationFocus(false);
    // One frame runs on each side of the clock jump, so leaving is handled at the old time and
    // coming back at the new one.
    Loop().RunFrames(1);
    clock->Advance(away);
    Loop().SetApplicationFocus(true);
    Loop().RunFrames(1);
  }

  std::vector<std::string> alerts;
};

TEST_F(SceneDriver, StartsWithTheFlagsSetAndTheFrameRateFixed) {
  Loop().RunFrames(2);
  EXPECT_TRUE(Config::isInited);
  EXPECT_EQ(platform::Time::targetFrameRate(), 60);
  EXPECT_FALSE(platform::Time::vSync());
  // Overwriting the rate and running one more frame shows that 60 is set again while the scene
  // runs, not just at start-up.
  platform::Time::setTargetFrameRate(30);
  Loop().RunFrames(1);
  EXPECT_EQ(platform::Time::targetFrameRate(), 60);
}

TEST_F(SceneDriver, BuildUpEndsOnTheLevelStartOnlyBeforeTheFirstMatch) {
  Loop().RunFrames(3);
  EXPECT_EQ(driver().buildUpScreen, Quillon::Engine::BuildUpScreen::LevelStart);

  // The count has to be stored before the reload, because the new scene's build-up is what reads
  // it.
  PlayerPrefs::SetInt("MatchCount", 4);
  Loop().ReloadScene();
  Loop().RunFrames(3);
  EXPECT_EQ(driver().buildUpScreen, Quillon::Engine::BuildUpScreen::MergeBoard);
}

TEST_F(SceneDriver, LeavingAMatchForMoreThanFiveSecondsKicksThePlayerOut) {
  struct Case {
    double away;
    bool kicked;
  };
  // Exactly five seconds is still allowed, which pins the limit as "more than". The case without a
  // kick runs first, on the scene from SetUp.
  for (const Case c : {Case{5.0, false}, Case{6.0, true}}) {
    SCOPED_TRACE(c.away);
    alerts.clear();
    const auto loadsBefore = Loop().sceneLoadCount();
    Loop().RunFrames(1);
    // A start time other than zero is what marks a match as running.
    game().setMatchStartTime(3.0f);
    LeaveFor(c.away);
    // Leaves time after the return for the scene to be loaded again, which is counted against
    // loadsBefore.
    Loop().RunSeconds(2.1);
    EXPECT_EQ(Loop().sceneLoadCount() - loadsBefore, c.kicked ? 1 : 0);
    // rfind with position 0 is a prefix test, so the rest of the message may vary. The empty check
    // keeps alerts[0] from being read when nothing was raised.
    EXPECT_EQ(!alerts.empty() && alerts[0].rfind("YOU ARE KICKED OUT!", 0) == 0, c.kicked);
    // The kick loaded the scene again, and the listener from SetUp does not carry over to it.
    if (c.kicked) EventManager::alertEvent.Add([this](const std::string& m) { alerts.push_back(m); });
  }
}

TEST_F(SceneDriver, NoKickOutOutsideAMatchOrAcrossMidnight) {
  game().setMatchStartTime(0);
  LeaveFor(60);
  // In seconds of the day the player leaves at 86390 and is back at 20. The difference is -86370,
  // which is not more than five.
  clock->SetLocal({2026, 5, 5, 23, 59, 50, 0});
  game().setMatchStartTime(2.0f);
  LeaveFor(30);  // comes back at 00:00:20: the time of day went backwards
  Loop().RunSeconds(3);
  EXPECT_TRUE(alerts.empty());
  // The one load is that of SetUp.
  EXPECT_EQ(Loop().sceneLoadCount(), 1);
  EXPECT_FALSE(driver().isPaused);
}

TEST_F(SceneDriver, AnalyticsEventsBecomeDesignEventsOrAreDropped) {
  struct Case {
    AnalyticsType type;
    const char* action;
    const char* label;
    int value;
    const char* expected;  // null: dropped
  };
  // A name is type, action and label joined by colons, without the label if it is empty. A value
  // other than zero follows a dash, padded to three digits: 3 gives 003, while 1234 keeps its
  // four.
  const Case cases[] = {
      {AnalyticsType::MergeActions, "SlotUnlocked", "", 3, "MergeActions:SlotUnlocked-003"},
      {AnalyticsType::MatchActions, "Start", "Match", 12, "MatchActions:Start:Match-012"},
      {AnalyticsType::MatchActions, "UpgradeCount", "Count", 4, nullptr},
      {AnalyticsType::MergeActions, "CardMerge", "", 1, nullptr},
      {AnalyticsType::UIActions, "SettingsBtn", "", 0, nullptr},
      {AnalyticsType::None, "Start", "", 0, nullptr},
      {AnalyticsType::Achievement, "Completed", "x", 1, nullptr},
      {AnalyticsType::Achievement, "Claimed", "Merge", 0, "Achievement:Claimed:Merge"},
      {AnalyticsType::DailyReward, "Claim", "Day", 1234, "DailyReward:Claim:Day-1234"},
  };
  for (const Case& c : cases) {
    const auto name = Quillon::Engine::DesignEventName(c.type, c.action, c.label, c.value);
    if (c.expected) {
      EXPECT_EQ(name.value_or("<dropped>"), c.expected);
    } else {
      // The message is evaluated only when the check fails, and then the optional does hold a
      // name.
      EXPECT_FALSE(name.has_value()) << *name;
    }
  }
  Loop().RunFrames(1);
  EventManager::Instance()->SendAnalyticsEvent(AnalyticsType::MergeActions, "PlayerStartLevelUpgrade", "Level", 5);
  const auto& received = platform::services::AnalyticsService::received();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back().name, "MergeActions:PlayerStartLevelUpgrade:Level-005");
}

TEST_F(SceneDriver, StartingAMatchCountsItUnlessTheGuidedMatchRuns) {
  Loop().RunFrames(1);
  Config::matchTutorialActive = false;  // a player who has finished the guided match
  EventManager::Instance()->SendEvent(GameEventType::ShallStartMatch);
  EXPECT_EQ(game().matchCount(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("MatchCount"), 1);
  EXPECT_GT(game().matchStartTime(), 0.0f);
  // The same event is sent again with just this flag changed, so the count staying at 1 is due to
  // the flag.
  Config::matchTutorialActive = true;
  EventManager::Instance()->SendEvent(GameEventType::ShallStartMatch);
  EXPECT_EQ(game().matchCount(), 1);
}

TEST_F(SceneDriver, ASpentTicketGrantsWhatTheWatchedVideoGrants) {
  Loop().RunFrames(1);
  // Covers the enum values 0 to 8; a reward type numbered higher needs this bound raised.
  for (int type = 0; type <= 8; ++type) {
    const auto reward = static_cast<RewardVideoType>(type);
    platform::LogCapture video;
    EventManager::Instance()->SendAdRewardEvent(reward);
    // Taken as a copy, since the capture is cleared and filled again by the ticket's run.
    const auto videoLines = video.records();
    video.Clear();
    EventManager::Instance()->SendTicketRewardEvent(reward);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the video's
    // length.
    ASSERT_EQ(video.records().size(), videoLines.size()) << type;
    for (std::size_t i = 0; i < videoLines.size(); ++i) EXPECT_EQ(video.records()[i].message, videoLines[i].message);
  }
}

TEST_F(SceneDriver, AMergeSlotRewardUnlocksTheFirstLockedSlotWhetherWatchedOrPaidWithATicket) {
  Loop().RunFrames(1);
  // In a formation -1 is a locked slot and 0 an unlocked empty one, so unlocking turns the first
  // -1 into 0.
  game().setFormation({1, 0, -1, -1});
  EventManager::Instance()->SendAdRewardEvent(RewardVideoType::MergeSlotUnlock);
  EXPECT_EQ(game().formation(), (std::vector<int>{1, 0, 0, -1}));
  EventManager::Instance()->SendTicketRewardEvent(RewardVideoType::MergeSlotUnlock);
  EXPECT_EQ(game().formation(), (std::vector<int>{1, 0, 0, 0}));
  EventManager::Instance()->SendAdRewardEvent(RewardVideoType::MergeSlotUnlock);
  EXPECT_EQ(game().formation(), (std::vector<int>{1, 0, 0, 0})) << "nothing left to unlock";
}

// Each remote source raises the check as it delivers; only the second one applies them.
TEST_F(SceneDriver, TheRemoteConfigurationIsAppliedOnceBothSourcesHaveDelivered) {
  Loop().RunFrames(1);
  // The value 3 is fetched before the first step, so the level staying 0 in the first two steps
  // comes from the flags alone.
  platform::services::RemoteConfigService::CompleteFetch(200, R"({"auto_merge_enable_level": 3})", "");
  struct Step {
    bool kova, plen;
    int level;
  };
  for (const Step step : {Step{true, false, 0}, Step{false, true, 0}, Step{true, true, 3}}) {
    Config::kovaRemoteConfigReady = step.kova;
    Config::plenRemoteConfigReady = step.plen;
    EventManager::Instance()->SendEvent(GameEventType::CheckRemoteConfig);
    EXPECT_EQ(Config::autoMergeEnableLevel, step.level) << step.kova << step.plen;
  }
}

}  // namespace
}  // namespace Quillon
