/*
 * Drives the ad service through a frame loop and checks what the game would notice: which
 * callbacks come and in what order, and what happens to the clock, the taps and the revenue. The
 * fixture's callbacks append to one journal, so tests load or show an ad, run frames and compare
 * the whole list. Ad behaviour comes from Settings written before Start, which seeds the random
 * numbers, builds the loop and waits until the service is ready. The service's state is static, so
 * a test that starts it again resets it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdMediation.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::services {
namespace {

using testing::ElementsAre;

// Sixteen lowercase hex digits, the shape the service accepts: further down the same digits in
// upper case, or one digit short, are answered with InvalidAdUnit.
constexpr const char* kUnit = "0123456789abcdef";

// A service started on an empty scene, every callback written down as "<callback>" in
// the order it came, with the game's clock as it stood then.
class Mediation : public testing::Test {
 protected:
  // The seed goes in before the service is set up, so the fills drawn later follow from it and a
  // second run with the same seed can repeat them.
  void Start(std::uint32_t seed = 7) {
    Random::InitState(seed);
    loop = std::make_unique<FrameLoop>();
    loop->AddModule(std::make_unique<InputModule>());
    loop->scene().CreateObject("EventSystem").AddComponent<EventSystem>();
    FullscreenAdCallbacks callbacks;
    callbacks.onLoaded = [this](const std::string&, const AdInfo& info) {
      Note("loaded");
      revenue = info.revenue;
    };
    callbacks.onLoadFailed = [this](const std::string&, const AdError& error) { Note("loadFailed:" + std::to_string(error.code)); };
    callbacks.onDisplayed = [this](const std::string&, const AdInfo&) { Note("displayed"); };
    callbacks.onDisplayFailed = [this](const std::string&, const AdError&, const AdInfo&) { Note("displayFailed"); };
    callbacks.onClicked = [this](const std::string&, const AdInfo&) { Note("clicked"); };
    callbacks.onHidden = [this](const std::string&, const AdInfo&) { Note("hidden"); };
    callbacks.onReceivedReward = [this](const std::string&, const AdReward&, const AdInfo&) { Note("reward"); };
    callbacks.onRevenuePaid = [this](const std::string&, const AdInfo&) { Note("revenuePaid"); };
    AdMediation::SetInterstitialCallbacks(callbacks);
    AdMediation::SetRewardedCallbacks(callbacks);
    BannerCallbacks banner;
    banner.onLoaded = [this](const std::string&, const AdInfo&) { Note("bannerLoaded"); };
    banner.onRevenuePaid = [this](const std::string&, const AdInfo&) { Note("bannerRevenuePaid"); };
    AdMediation::SetBannerCallbacks(banner);
    bool ready = false;
    // The callback writes to a local through a reference, so it has to run within the five frames
    // below, before this method returns.
    AdMediation::Initialize([&ready] { ready = true; });
    EXPECT_FALSE(AdMediation::isInitialized()) << "initialisation answers on a later frame";
    loop->RunFrames(5);
    EXPECT_TRUE(ready && AdMediation::isInitialized());
  }
  void Note(const std::string& what) { journal.push_back(what); }
  // Loads and waits for the answer; true when filled.
  bool LoadOne(AdFormat format) {
    journal.clear();
    if (format == AdFormat::Rewarded)
      AdMediation::LoadRewardedAd(kUnit);
    else
      AdMediation::LoadInterstitial(kUnit);
    // The frame limit ends the wait when no answer comes; the journal is then still empty and the
    // comparison gives false, the same as for a refused load.
    for (int i = 0; i < 600 && journal.empty(); ++i) loop->RunFrames(1);
    return journal == std::vector<std::string>{"loaded"};
  }
  bool Exists(const char* name) { return loop->scene().Find(name) != nullptr; }

  std::unique_ptr<FrameLoop> loop;
  std::vector<std::string> journal;
  double revenue = 0;
};

TEST_F(Mediation, FillsFollowTheFillRateAndASeedReplaysThem) {
  // No latency keeps 200 loads quick. At a fill rate of 0.3 about 60 of them should fill, and the
  // bounds of 40 and 80 leave room for chance; a cpm of 6.0 makes one view worth 6.0 / 1000 =
  // 0.006.
  Settings::Set("ads.interstitial", {{"fillRate", 0.3}, {"latencyMs", 0}, {"cpm", 6.0}});
  auto run = [this](std::uint32_t seed) {
    // The old service state and the old loop both go before Start builds new ones, so the earlier
    // run cannot shift the sequence of fills.
    AdMediation::Reset();
    loop.reset();
    Start(seed);
    std::vector<bool> fills;
    for (int i = 0; i < 200; ++i) {
      fills.push_back(LoadOne(AdFormat::Interstitial));
      if (fills.back()) {
        AdMediation::ShowInterstitial(kUnit);  // spends the ad, so the next load is a new request
        // The ad's time is moved on directly, without frames, so that its close button is there to
        // be pressed.
        AdMediation::Tick(10);
        AdMediation::PressClose();
        loop->RunFrames(2);
      }
    }
    return fills;
  };
  const std::vector<bool> first = run(11);
  const long filled = std::count(first.begin(), first.end(), true);
  EXPECT_GT(filled, 40);
  EXPECT_LT(filled, 80);
  EXPECT_DOUBLE_EQ(revenue, 0.006) << "revenue is the value per thousand views over a thousand";
  EXPECT_EQ(run(11), first);
  EXPECT_NE(run(12), first);
}

TEST_F(Mediation, ALoadAnswersAfterItsLatencyAndFailsWhenToldToOrForABadUnit) {
  Settings::Set("ads.rewarded", {{"fillRate", 1.0}, {"latencyMs", 1500}});
  Settings::Set("ads.interstitial", {{"fillRate", 1.0}, {"latencyMs", 0}, {"fail", true}});
  Start();
  AdMediation::LoadRewardedAd(kUnit);
  const double asked = Time::timeAsDouble();
  while (journal.empty()) loop->RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("loaded"));
  EXPECT_GE(Time::timeAsDouble() - asked, 1.5 - 1e-6);
  EXPECT_LT(Time::timeAsDouble() - asked, 1.5 + 0.02);
  EXPECT_TRUE(AdMediation::IsRewardedAdReady(kUnit));
  EXPECT_FALSE(AdMediation::IsInterstitialReady(kUnit)) << "a unit is ready for the format it was loaded as";

  struct Case {
    const char* unit;
    int code;
  };
  // The interstitial setting still says to fail in all three cases. The well-formed unit therefore
  // gets NetworkFailure, while the upper-case and the fifteen-digit ones get InvalidAdUnit, which
  // shows that the unit's shape counts before the setting does.
  for (const Case c : {Case{"fedcba9876543210", AdErrorCode::NetworkFailure}, Case{"0123456789ABCDEF", AdErrorCode::InvalidAdUnit},
                       Case{"0123456789abcde", AdErrorCode::InvalidAdUnit}}) {
    SCOPED_TRACE(c.unit);
    journal.clear();
    AdMediation::LoadInterstitial(c.unit);
    loop->RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("loadFailed:" + std::to_string(c.code)));
  }
}

TEST_F(Mediation, AnInterstitialPausesTheGameAndClosesOnlyOnceItsCloseButtonShows) {
  Settings::Set("ads.interstitial", {{"fillRate", 1.0}, {"latencyMs", 0}, {"closeAfterSeconds", 5}});
  Start();
  ASSERT_TRUE(LoadOne(AdFormat::Interstitial));
  // Something of the game's beneath the ad, to see that it gets no tap.
  GameObject& canvas = loop->scene().CreateObject("GameCanvas");
  canvas.AddComponent<Canvas>();
  GameObject& play = GameObject::Create("PlayBtn", &canvas.transform());
  play.AddComponent<RectTransform>().StretchToParent();
  Image& face = play.AddComponent<Image>();
  int gameTaps = 0;
  play.AddComponent<Button>().onClick().AddListener([&gameTaps](GameObject&) { ++gameTaps; });
  face.setRaycastTarget(true);

  journal.clear();
  AdMediation::ShowInterstitial(kUnit, "Interstitial");
  // Read before the first frame of the ad, so the later comparison would show even a single
  // frame's worth of game time.
  const double gameTime = Time::timeAsDouble();
  loop->RunFrames(3);
  EXPECT_THAT(journal, ElementsAre("displayed", "revenuePaid"));
  EXPECT_TRUE(Exists("AdOverlay"));
  EventSystem::current()->TapAt({540, 1750});  // beside the ad's card, on its backdrop
  EXPECT_EQ(gameTaps, 0) << "the ad's screen takes every tap";

  // Three frames and 4.8 seconds stay just short of the 5 after which the ad may be closed; the
  // extra frame and 0.3 seconds further down go past it.
  loop->RunSeconds(4.8);
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), gameTime) << "the game's clock stands still under the ad";
  EXPECT_FALSE(AdMediation::closeButtonShown());
  EXPECT_FALSE(EventSystem::current()->Tap("AdCloseBtn"));
  Input::QueueKey(KeyCode::Escape, true);
  loop->RunFrames(1);
  Input::QueueKey(KeyCode::Escape, false);
  EXPECT_NE(AdMediation::fullscreenAd(), nullptr) << "Escape does nothing before the close button shows";

  loop->RunSeconds(0.3);
  ASSERT_TRUE(AdMediation::closeButtonShown());
  EXPECT_TRUE(EventSystem::current()->Tap("AdCloseBtn"));
  loop->RunFrames(2);
  EXPECT_THAT(journal, ElementsAre("displayed", "revenuePaid", "hidden"));
  EXPECT_GT(Time::timeAsDouble(), gameTime) << "the game runs again once the ad is closed";
  EXPECT_FALSE(Exists("AdOverlay"));
  // The same point as before: with the overlay gone the tap lands on the button, so the earlier
  // zero was the ad's doing and not a miss.
  EventSystem::current()->TapAt({540, 1750});
  EXPECT_EQ(gameTaps, 1) << "the game takes taps again";
  EXPECT_FALSE(AdMediation::IsInterstitialReady(kUnit)) << "a shown ad is spent";

  journal.clear();
  AdMediation::ShowInterstitial(kUnit);
  loop->RunFrames(2);
  EXPECT_THAT(journal, ElementsAre("displayFailed"));
}

TEST_F(Mediation, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  Settings::Set("ads.rewarded", {{"fillRate", 1.0}, {"latencyMs", 0}, {"watchSeconds", 15}});
  Start();
  struct Case {
    double watched;
    bool paid;
  };
  // Either side of the 15 seconds: leaving at 14.5 earns nothing, leaving at 15.2 earns the
  // reward. The close button is there in both.
  for (const Case c : {Case{14.5, false}, Case{15.2, true}}) {
    SCOPED_TRACE(c.watched);
    ASSERT_TRUE(LoadOne(AdFormat::Rewarded));
    journal.clear();
    AdMediation::ShowRewardedAd(kUnit, "Rewarded");
    loop->RunSeconds(c.watched);
    ASSERT_TRUE(AdMediation::closeButtonShown()) << "a rewarded video can always be left";
    Input::QueueKey(KeyCode::Escape, true);
    loop->RunFrames(1);
    Input::QueueKey(KeyCode::Escape, false);
    // These frames also take in the key's release, so that Escape counts as newly pressed in the
    // next pass.
    loop->RunFrames(2);
    if (c.paid)
      EXPECT_THAT(journal, ElementsAre("displayed", "revenuePaid", "reward", "hidden"));
    else
      EXPECT_THAT(journal, ElementsAre("displayed", "revenuePaid", "hidden"));
  }
}

TEST_F(Mediation, AShownBannerRefreshesAndEveryLoadPaysAnImpression) {
  Settings::Set("ads.banner", {{"fillRate", 1.0}, {"latencyMs", 800}, {"refreshSeconds", 30}});
  Start();
  std::vector<AdFormat> impressions;
  auto count = [&impressions](AdFormat format, const AdInfo&) { impressions.push_back(format); };
  AdMediation::SubscribeImpressions("test", count);
  AdMediation::SubscribeImpressions("test", count);  // again, as after a scene load: still one listener
  AdMediation::CreateBanner(kUnit, BannerPosition::BottomCenter);
  AdMediation::SetBannerBackgroundColor(kUnit, Color(0.5f, 0.5f, 0.5f, 1));
  // One second is past the 800 ms latency, so the load made by creating the banner has answered
  // and paid, though nothing is on screen yet.
  loop->RunSeconds(1);
  EXPECT_THAT(journal, ElementsAre("bannerLoaded", "bannerRevenuePaid"));
  EXPECT_FALSE(Exists("AdBanner")) << "created is not shown";

  AdMediation::ShowBanner(kUnit);
  loop->RunFrames(1);
  ASSERT_TRUE(Exists("AdBanner"));
  EXPECT_EQ(AdMediation::visibleBanner()->background, Color(0.5f, 0.5f, 0.5f, 1));
  // Long enough for two refreshes and too short for a third. With a wait of 30 seconds and 0.8 for
  // each answer, they arrive by 61.6 seconds at the latest, and the load at creation makes the
  // count 3.
  loop->RunSeconds(63);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "bannerRevenuePaid"), 3) << "a refresh every 30 s";

  AdMediation::HideBanner(kUnit);
  loop->RunSeconds(90);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "bannerRevenuePaid"), 3) << "a hidden banner does not refresh";
  EXPECT_FALSE(Exists("AdBanner"));
  // One impression for each bannerRevenuePaid; with the listener held twice it would be 6.
  EXPECT_EQ(impressions.size(), 3u);
}

}  // namespace
}  // namespace platform::services
