/*
 * Plays interstitials, reward videos and banners against the mediation service in a headless game
 * and checks what reaches the player, the analytics and the purchase log. A test first adjusts the
 * ad settings, then calls Start, which builds a scene, subscribes the recorders and runs the first
 * frames; after that it runs the loop to let loads, retries and videos take place. Some tests call
 * the ad callbacks directly to raise one at a chosen moment. The ad classes and the mediation
 * service hold static state, so a test that starts the game twice resets them in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/common/AutoplayBot.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/scene/MainScene.h"
#include "game/services/AdViewBehaviour.h"
#include "game/services/Advertising.h"
#include "game/services/Banner.h"
#include "game/services/Interstitial.h"
#include "game/services/InterstitialListener.h"
#include "game/services/QuillonBit.h"
#include "game/services/RewardVideo.h"
#include "game/services/RewardVideoListener.h"
#include "platform/core/Settings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdMediation.h"
#include "platform/services/SecondAttributionService.h"
#include "platform/services/SocialService.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

using platform::Settings;
using platform::Time;
using platform::services::AdInfo;
using platform::services::AdMediation;
using platform::services::AdReward;
using testing::ElementsAre;

// One recorded analytics event. The integer argument is left out, and the game time is kept so
// that the gaps between retries can be measured.
struct AnalyticsSeen {
  AnalyticsType type;
  std::string action;
  std::string label;
  float time;
};

// The advertising started the way the game starts it, on a scene that has the event bus
// (or the whole main scene), with every analytics event and reward written down.
class Advertisement : public testing_support::GameFixture {
 protected:
  // By default all three ad kinds fill, with no latency. This happens before Start, so a test can
  // first replace one kind's block, as the failing and the unfilled cases do.
  Advertisement() {
    Settings::Set("ads.interstitialUnit", "3af50cbc61e324b9");
    Settings::Set("ads.rewardedUnit", "07cd40259eb04fe0");
    Settings::Set("ads.bannerUnit", "2d0c45b5f7e25ae2");
    Settings::Set("secondAttribution.key", "K0HIRZ5VUPKXXTJ9URIVB6V49BXE33RQ");
    for (const char* kind : {"interstitial", "rewarded", "banner"})
      Settings::Set(std::string("ads.") + kind, {{"fillRate", 1.0}, {"latencyMs", 0}, {"cpm", 10.0}});
  }

  // The recorders are added once the scene is there and before the six frames run, so what the
  // start-up sends in those frames is written down. The small scene holds just the event bus, the
  // EventSystem and QuillonBit; tests that need a reload or match timing ask for the main scene.
  void Start(bool mainScene = false) {
    if (mainScene) {
      RegisterMainScene();
      Loop().LoadScene(kMainSceneName);
    } else {
      Loop().scene().CreateObject("EventManager").AddComponent<EventManager>();
      Loop().scene().CreateObject("EventSystem").AddComponent<platform::EventSystem>();
      Loop().scene().CreateObject("QuillonBit").AddComponent<QuillonBit>();
    }
    EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string& label,
                                            int) { seen.push_back({type, action, label, Time::time()}); });
    EventManager::adRewardEvent.Add([this](RewardVideoType type) { rewards.push_back(type); });
    Loop().RunFrames(6);  // the service start-up has started the mediation service, which answers
  }

  // Both strings must match in full. With the default label only events whose label is empty are
  // counted, so an action sent with a label needs that label here.
  int Count(const std::string& action, const std::string& label = "") const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const AnalyticsSeen& s) {
      return s.action == action && s.label == label;
    }));
  }
  std::vector<float> TimesOf(const std::string& action) const {
    std::vector<float> times;
    for (const AnalyticsSeen& s : seen)
      if (s.action == action) times.push_back(s.time);
    return times;
  }
  AdViewBehaviour& counters() { return *QuillonBit::Instance()->adViewBehaviour; }
  std::vector<AnalyticsSeen> seen;
  std::vector<RewardVideoType> rewards;
};

TEST_F(Advertisement, StartUpHandsOverTheUserAndAStartUpAfterASceneLoadStartsNothingTwice) {
  Start(true);
  EXPECT_EQ(AdMediation::userId(), QuillonBit::Instance()->userID);
  EXPECT_TRUE(QuillonBit::Instance()->areAdsInitialized);
  EXPECT_TRUE(Interstitial::isAvailable() && RewardVideo::isAvailable());
  EXPECT_NE(AdMediation::visibleBanner(), nullptr) << "the banner shows from the start";

  Loop().ReloadScene();
  // Subscribes a recorder for the reloaded scene. Each kind must then report InitRepeat exactly
  // once, so an event written down twice would fail the check.
  EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string& label,
                                          int) { seen.push_back({type, action, label, Time::time()}); });
  Loop().RunFrames(6);
  for (const char* kind : {"Interstitial", "Banner", "RewardVideo"}) EXPECT_EQ(Count(kind, "InitRepeat"), 1) << kind;
  EXPECT_EQ(AdMediation::userId(), QuillonBit::Instance()->userID);
  EXPECT_NE(AdMediation::visibleBanner(), nullptr);

  // One impression reaches the second attribution service once, however often it started.
  const auto* zenka = platform::services::SecondAttributionService::Instance();
  ASSERT_NE(zenka, nullptr);
  const std::size_t before = zenka->impressions().size();
  Interstitial::Show();
  Loop().RunFrames(3);
  EXPECT_EQ(zenka->impressions().size(), before + 1);
}

TEST_F(Advertisement, FailedLoadsBackOffUpToSixtyFourSecondsAndAFillStartsAgain) {
  for (const char* kind : {"interstitial", "rewarded"}) Settings::Set(std::string("ads.") + kind, {{"fail", true}, {"latencyMs", 0}});
  Start();
  // Eight failures need seven waits, 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, which fit in 200 s; a
  // ninth would come only after 254 s.
  Loop().RunSeconds(200);
  const AdInfo info{"", AdMediation::kNetworkName, "", 0.01};
  struct Case {
    const char* failedAction;
    std::function<int()> retryAttempt;
    std::function<void()> fillThenFail;
  };
  const Case cases[] = {
      {"InsterstitialLoadFailed", [] { return Interstitial::listener()->retryAttempt; },
       [&info] {
         // The settings still make loads fail, so the fill is raised by hand. It sets the count to
         // 0, and the failure after it is the first of a new series.
         Interstitial::listener()->OnInterstitialLoadedEvent("", info);
         EXPECT_EQ(Interstitial::listener()->retryAttempt, 0);
         Interstitial::listener()->OnInterstitialLoadFailedEvent("", {});
       }},
      {"FailedToLoadRV", [] { return RewardVideo::listener()->retryAttempt; },
       [&info] {
         RewardVideo::listener()->OnRewardedAdLoadedEvent("", info);
         EXPECT_EQ(RewardVideo::listener()->retryAttempt, 0);
         RewardVideo::listener()->OnRewardedAdLoadFailedEvent("", {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failedAction);
    const std::vector<float> failures = TimesOf(c.failedAction);
    ASSERT_GE(failures.size(), 8u);
    std::vector<float> waits;
    for (std::size_t i = 1; i < 8; ++i) waits.push_back(std::round(failures[i] - failures[i - 1]));
    EXPECT_THAT(waits, ElementsAre(2, 4, 8, 16, 32, 64, 64));
    // The attempt count goes on past the cap: the sixth and the seventh wait are both 64 s, yet
    // eight failures give 8.
    EXPECT_EQ(c.retryAttempt(), static_cast<int>(failures.size()));
  }
  // A fill starts the count again: the next failure is tried again after 2 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failedAction);
    seen.clear();
    c.fillThenFail();
    // Long enough for the retry after 2 s and too short for the one 4 s after that. The retry left
    // from the long run is due some 50 s later and stays outside.
    Loop().RunSeconds(2.5);
    const std::vector<float> after = TimesOf(c.failedAction);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[1] - after[0], 2.0f, 0.05f);
  }
}

TEST_F(Advertisement, ASecondTapWithinThreeSecondsStartsNoSecondVideo) {
  Start();
  // Frames of a quarter second keep the engine's times exact.
  Time::setTargetFrameRate(4);
  ASSERT_TRUE(RewardVideo::isAvailable());
  RewardVideo::Show(RewardVideoType::MergeSlotUnlock);
  ASSERT_NE(AdMediation::fullscreenAd(), nullptr);
  ASSERT_TRUE(AdMediation::PressClose());  // left at once: the game's clock went on standing
  struct Step {
    int frames;       // after the previous step
    int videosShown;  // in all
  };
  // At 0.25 s a frame the taps come 2 s, 3 s and 3.25 s after the first video. Exactly 3 s is
  // still too early, and the two refused taps do not restart the wait, or the last one would be
  // refused as well.
  for (const Step step : {Step{8, 1}, Step{4, 1}, Step{1, 2}}) {
    Loop().RunFrames(step.frames);
    SCOPED_TRACE(Time::time() - RewardVideo::lastCallTime);
    ASSERT_TRUE(RewardVideo::isAvailable());
    RewardVideo::Show(RewardVideoType::MergeSlotUnlock);
    EXPECT_EQ(counters().rvRequestCount(), step.videosShown);
    if (AdMediation::fullscreenAd()) AdMediation::PressClose();
  }
  // A refused tap is still reported as a request, so one tap before the loop and three in it give
  // 4. It does not count as a missing video.
  EXPECT_EQ(Count("RequestRVMergeSlotUnlock"), 4);
  EXPECT_EQ(Count("NotAvilableRVMergeSlotUnlock"), 0);
}

TEST_F(Advertisement, WithNoVideoLoadedTheTapTellsThePlayerAndChangesNothing) {
  Settings::Set("ads.rewarded", {{"fillRate", 0.0}, {"latencyMs", 0}});
  std::vector<std::string> alerts;
  Start();
  EventManager::alertEvent.Add([&alerts](const std::string& message) { alerts.push_back(message); });
  RewardVideo::Show(RewardVideoType::DailyRewardClaim);
  Loop().RunFrames(2);
  EXPECT_THAT(alerts, ElementsAre("REWARD VIDEO\nIS NOT AVAILABLE\n<size=36>TRY AGAIN LATER</size>"));
  EXPECT_EQ(Count("RequestRVDailyRewardClaim"), 1);
  EXPECT_EQ(Count("NotAvilableRVDailyRewardClaim"), 1);
  EXPECT_EQ(AdMediation::fullscreenAd(), nullptr);
  EXPECT_EQ(RewardVideo::type, RewardVideoType::None);
  // The analytics count the tap, the counter counts a video that was shown, so one is 1 and the
  // other stays 0.
  EXPECT_EQ(counters().rvRequestCount(), 0);
}

TEST_F(Advertisement, AVideoPaysOnceAndOnlyWhenWatchedToTheEnd) {
  Start();
  struct Case {
    double watched;
    std::vector<RewardVideoType> paid;
  };
  // Closing after 6 s pays nothing, while 15.5 s is past the end and pays the requested type once.
  for (const Case& c : {Case{6, {}}, Case{15.5, {RewardVideoType::GemMultiplier}}}) {
    SCOPED_TRACE(c.watched);
    rewards.clear();
    seen.clear();
    Loop().RunSeconds(4);  // past the double-tap guard, and loaded again
    RewardVideo::Show(RewardVideoType::GemMultiplier);
    Loop().RunSeconds(c.watched);
    ASSERT_TRUE(AdMediation::PressClose());
    Loop().RunFrames(2);
    EXPECT_EQ(rewards, c.paid);
    // The reward clears the pending type before the video is hidden.
    EXPECT_EQ(Count(c.paid.empty() ? "HideRVGemMultiplier" : "HideRVNone"), 1);
    EXPECT_EQ(Count("AwardRVGemMultiplier"), static_cast<int>(c.paid.size()));
    EXPECT_EQ(counters().rvWatchCount(), static_cast<int>(c.paid.size()));
  }
  // The network reports the same video's reward again: nothing more is paid.
  RewardVideo::listener()->OnRewardedAdReceivedRewardEvent(RewardVideo::adUnitID, AdReward{"reward", 1}, AdInfo{});
  EXPECT_EQ(rewards.size(), 1u);
  EXPECT_EQ(Count(Advertising::kMediationShortName, "RewardRepeat"), 1);
  EXPECT_EQ(counters().rvWatchCount(), 1);
}

TEST_F(Advertisement, ARepeatedRevenueCallbackIsReportedOnceUnlessTheRemoteSwitchSaysOtherwise) {
  Start();
  struct Case {
    bool preventionDisabled;
    std::size_t reports;
  };
  // With prevention on, the second callback for the same transaction leaves one stored id and one
  // purchase; with it off, both go through. The repeat is written to the analytics either way, so
  // that count stays 1.
  for (const Case c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.preventionDisabled);
    Config::disableAdRevenueRepeatPrevention = c.preventionDisabled;
    seen.clear();
    Interstitial::paidTransactions.clear();
    Interstitial::transactionID = "impression-" + std::to_string(c.reports);
    const AdInfo info{Interstitial::adUnitID, AdMediation::kNetworkName, "Interstitial", 0.006};
    const int purchases = platform::services::SocialService::purchaseCount();
    Interstitial::listener()->OnAdRevenuePaidEvent(Interstitial::adUnitID, info);
    Interstitial::listener()->OnAdRevenuePaidEvent(Interstitial::adUnitID, info);
    EXPECT_EQ(Interstitial::paidTransactions.size(), c.reports);
    EXPECT_EQ(platform::services::SocialService::purchaseCount() - purchases, static_cast<int>(c.reports));
    EXPECT_EQ(Count(Advertising::kMediationShortName, "InterstitialRevenueRepeat"), 1);
  }
}

TEST_F(Advertisement, TheBannerKeepsTheLatestThirtyImpressions) {
  Start();
  std::vector<std::string> ids;
  const int purchases = platform::services::SocialService::purchaseCount();
  for (int i = 0; i < 35; ++i) {
    clock->Advance(1);  // impressions apart in time, as refreshes are
    Banner::OnBannerAdLoadedEvent(Banner::adUnitID, AdInfo{});
    // The load event gives the impression its transaction id, and the revenue callback after it
    // uses that id, so the two must stay in this order.
    ids.push_back(Banner::transactionID);
    Banner::OnAdRevenuePaidEvent(Banner::adUnitID, AdInfo{Banner::adUnitID, AdMediation::kNetworkName, "", 0.0008});
  }
  // 35 impressions less the 30 kept drop the first five, ids[0] to ids[4], which leaves ids[5] in
  // front.
  ASSERT_EQ(Banner::paidTransactions.size(), Banner::kKeptTransactions);
  EXPECT_EQ(Banner::paidTransactions.front(), ids[5]);
  EXPECT_EQ(Banner::paidTransactions.back(), ids.back());
  EXPECT_EQ(Count(Advertising::kMediationShortName, "BannerRevenueRepeat"), 0);
  EXPECT_EQ(platform::services::SocialService::purchaseCount(), purchases) << "banner impressions are no purchases";
}

TEST_F(Advertisement, AVideoPaidJustBeforeAMatchPutsOffTheInterstitial) {
  platform::PlayerPrefs::SetInt("MatchCount", 5);
  struct Case {
    bool watchVideo;
    bool interstitialDue;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.watchVideo);
    Start(true);
    // With an interval of 60 s and the last interstitial 100 s ago, one is due unless the paid
    // video puts it off. The 10 s run after the video is well under the interval, so the second
    // case must still be waiting.
    Config::interstitialFreq = 60;
    Config::lastInterstitialTime = Time::time() - 100;  // the last one long ago
    if (c.watchVideo) {
      RewardVideo::Show(RewardVideoType::GoldMultiplier);
      Loop().RunSeconds(16);
      AdMediation::PressClose();
    }
    Loop().RunSeconds(10);
    EXPECT_EQ(Config::shallShowInterstitial(), c.interstitialDue);
    // Destroying the engine makes the next Start begin with a new one. The ad classes keep static
    // state that outlives it, so each is reset too.
    engine.reset();
    AdMediation::Reset();
    Interstitial::Reset();
    RewardVideo::Reset();
    Banner::Reset();
  }
}

// The bot's presses are pinned between two looks at the screen. The interstitial is open at 5.2 s
// and closed by 5.7 s; the video is open at 14 s and closed by 16 s with its reward paid.
TEST_F(Advertisement, TheBotClosesAnInterstitialWhenItMayAndWatchesAVideoToTheEnd) {
  Start();
  Loop().scene().CreateObject("Bot").AddComponent<stompfest::AutoplayBot>();
  ASSERT_TRUE(Interstitial::isAvailable());
  Interstitial::Show();
  EXPECT_TRUE(Config::shallWaitForinterstitial);
  Loop().RunSeconds(5.2);
  EXPECT_NE(AdMediation::fullscreenAd(), nullptr) << "the bot gives a person's moment to find the button";
  Loop().RunSeconds(0.5);
  EXPECT_EQ(AdMediation::fullscreenAd(), nullptr);
  EXPECT_FALSE(Config::shallWaitForinterstitial);
  EXPECT_EQ(counters().isRequestCount(), 1);
  EXPECT_EQ(counters().isWatchCount(), 1);

  Loop().RunSeconds(4);
  RewardVideo::Show(RewardVideoType::MergeSlotUnlock);
  Loop().RunSeconds(14);
  EXPECT_NE(AdMediation::fullscreenAd(), nullptr) << "no early close: it waits for the reward";
  Loop().RunSeconds(2);
  EXPECT_EQ(AdMediation::fullscreenAd(), nullptr);
  EXPECT_THAT(rewards, ElementsAre(RewardVideoType::MergeSlotUnlock));
}

}  // namespace
}  // namespace Quillon
