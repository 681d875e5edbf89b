/*
 * Covers the helpers that lean on the device: vibration, the store's rating prompt, the developer
 * log, banner fit, rotation about a point and reachability. The platform side is replaced by
 * settings and counters that a test sets or reads, and preferences live in memory. The rating
 * prompt is the one helper here that needs frames to finish, so its tests run an engine loop after
 * the call and look at the results before and after.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/util/Utilities.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/services/ReviewPrompt.h"
#include "platform/services/Vibration.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {
namespace {

using platform::services::ReviewPrompt;
using platform::services::Vibration;

class DeviceHelpers : public testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs without its
  // store.
  void SetUp() override { ASSERT_TRUE(platform::PlayerPrefs::OpenInMemory().ok()); }
};

TEST_F(DeviceHelpers, HapticsVibrateShortAndSoftOnlyWhileTheSettingIsOn) {
  Utilities::Haptic(ImpactFeedback::Heavy);
  ASSERT_TRUE(Vibration::lastRequest());
  EXPECT_EQ(Vibration::lastRequest()->milliseconds, 60);
  EXPECT_EQ(Vibration::lastRequest()->amplitude, 5);
  Utilities::Haptic(NotificationFeedback::Error);
  Utilities::Vibrate(250, 80);
  // The heavy impact, the error notification and the direct call make three. After the setting is
  // turned off the count must stay there, for Haptic and Vibrate alike.
  EXPECT_EQ(Vibration::requestCount(), 3);
  EXPECT_EQ(Vibration::lastRequest()->milliseconds, 250);

  Config::setIsHapticFeedbackEnabled(false);
  Utilities::Haptic(ImpactFeedback::Light);
  Utilities::Vibrate(100, 10);
  EXPECT_EQ(Vibration::requestCount(), 3);
}

class RatingView : public DeviceHelpers {
 protected:
  void SetUp() override {
    // The override replaces the base step, so it is called by hand to open the preferences first.
    DeviceHelpers::SetUp();
    engine.scene().CreateObject("EventManager").AddComponent<EventManager>();
    EventManager::analyticsEvent.Add([this](AnalyticsType type, const std::string& action, const std::string& label,
                                            int value) { analytics.emplace_back(type, action, label, value); });
    // Raised beforehand, so that the tests can see ShowRatingView lower it.
    Config::shallShowRatingView = true;
  }

  platform::FrameLoop engine;
  std::vector<std::tuple<AnalyticsType, std::string, std::string, int>> analytics;
};

TEST_F(RatingView, GrantedRequestLaunchesThePromptReportsItAndMarksItShown) {
  Utilities::ShowRatingView();
  // The flag drops within the call itself, before the store has answered, while the report and the
  // shown mark wait for the answer.
  EXPECT_FALSE(Config::shallShowRatingView);
  EXPECT_TRUE(analytics.empty());  // the store answers on a later frame
  engine.RunFrames(3);
  EXPECT_EQ(ReviewPrompt::launchCount(), 1);
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0], std::make_tuple(AnalyticsType::UIActions, std::string("DidShowRatingView"), std::string(), 0));
  EXPECT_TRUE(Config::didShowRatingView());
}

TEST_F(RatingView, FailedRequestIsLoggedByNameAndChangesNothingElse) {
  platform::LogCapture log;
  // Makes the review request fail under this name, which must then appear in the log line.
  ReviewPrompt::SetRequestFailure("PlayStoreNotFound");
  Utilities::ShowRatingView();
  engine.RunFrames(3);
  EXPECT_TRUE(log.Contains("playReviewInfoAsync.Error : PlayStoreNotFound"));
  EXPECT_EQ(ReviewPrompt::launchCount(), 0);
  EXPECT_TRUE(analytics.empty());
  EXPECT_FALSE(Config::didShowRatingView());
  // Lowered although the request failed; the lasting "did show" mark is the one that needs a
  // successful launch.
  EXPECT_FALSE(Config::shallShowRatingView);
}

// With no bus object in the scene the analytics report has nowhere to go, but the prompt must
// still launch and be marked as shown.
TEST_F(DeviceHelpers, RatingViewWithoutAnEventBusStillMarksItShown) {
  platform::FrameLoop engine;
  Utilities::ShowRatingView();
  engine.RunFrames(3);
  EXPECT_EQ(ReviewPrompt::launchCount(), 1);
  EXPECT_TRUE(Config::didShowRatingView());
}

TEST_F(DeviceHelpers, DevLogCollectsLinesOnlyInTestMode) {
  Utilities::DevLog("ignored");
  EXPECT_EQ(Utilities::devLog, "");
  // The first line was sent before this switch and is dropped, not held back: the log later starts
  // with "first".
  Config::isTestMode = true;
  Utilities::DevLog("first");
  Utilities::DevLog("second");
  EXPECT_EQ(Utilities::devLog, "first\nsecond\n");
  // Reset empties the log, which otherwise grows by one line and its line break per call.
  Utilities::Reset();
  EXPECT_EQ(Utilities::devLog, "");
}

TEST_F(DeviceHelpers, BannerFitsOnlyOnScreensWiderThanNineBySixteen) {
  // 9 / 16 is 0.5625. 1080 × 1920 equals it and gets no banner, 1080 × 1800 is 0.6 and does, and
  // 1080 × 2400 is 0.45 and does not. A height of zero also answers no.
  const std::tuple<int, int, bool> cases[] = {
      {1080, 1920, false}, {540, 960, false}, {1080, 1800, true}, {1536, 2048, true}, {1080, 2400, false}, {800, 0, false},
  };
  for (const auto& [width, height, fits] : cases) {
    platform::Screen::SetSize(width, height);
    EXPECT_EQ(Utilities::shallFitBanner(), fits) << width << "x" << height;
  }
}

TEST_F(DeviceHelpers, RotateAroundPointTurnsAboutTheVerticalAxisThroughTheCenter) {
  // A positive turn takes forward (+z) towards right (+x); height is kept.
  const glm::vec3 center(1, 0, 1);
  // The point (2, 5, 1) lies one unit to the right of the center. A turn of 90° takes right to
  // back, so it lands at (1, 5, 0); -90° takes it forward to (1, 5, 2). The height stays 5
  // although the center's is 0.
  const std::pair<float, glm::vec3> cases[] = {
      {90.0f, {1, 5, 0}}, {180.0f, {0, 5, 1}}, {-90.0f, {1, 5, 2}}, {360.0f, {2, 5, 1}},
  };
  for (const auto& [angle, expected] : cases) {
    const glm::vec3 turned = Utilities::RotateAroundPoint({2, 5, 1}, center, angle);
    EXPECT_NEAR(turned.x, expected.x, 1e-5f) << angle;
    EXPECT_NEAR(turned.y, expected.y, 1e-5f) << angle;
    EXPECT_NEAR(turned.z, expected.z, 1e-5f) << angle;
  }
  const glm::vec3 forward = Utilities::RotateAroundPoint({0, 0, 1}, {0, 0, 0}, 90.0f);
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
}

TEST_F(DeviceHelpers, InternetReachabilityIsWhatThePlatformReports) {
  // The override decides the answer, so the result does not depend on the network of the machine
  // running the test.
  platform::net::Reachability::SetOverride(false);
  EXPECT_FALSE(Utilities::isConnectedToInternet());
  platform::net::Reachability::SetOverride(true);
  EXPECT_TRUE(Utilities::isConnectedToInternet());
}

}  // namespace
}  // namespace Quillon
