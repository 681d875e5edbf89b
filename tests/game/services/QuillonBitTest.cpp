/*
 * Checks what adding a QuillonBit component sets in motion: one stored user identifier shared by
 * the services, the start of attribution and push messaging, and the timed switch-off of
 * attribution. The fixture loads the shipped settings and initialises the configuration, then each
 * test creates the component through Create and advances the loop where work is delayed. Much of
 * the state is static, in Config, Analytics and the services, so tests that loop over cases write
 * it again for each case.
 */
#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/services/Analytics.h"
#include "game/services/QuillonBit.h"
#include "platform/core/Application.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/CrashReporting.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/SecondAttributionService.h"
#include "platform/services/SocialService.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

using namespace platform::services;
using platform::PlayerPrefs;

class ServiceStartUp : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::Settings::Load(platform::Paths::DataFile("settings.json")));
    platform::Settings::Set("ntp.host", "");  // no network time in a test
    Config::Init();
  }

  // The scene holds the component; the returned reference must not be used after its object is
  // destroyed.
  QuillonBit& Create(const char* name = "QuillonBit") {
    return Loop().scene().CreateObject(name).AddComponent<QuillonBit>();
  }

  bool TokenSent() {
    for (const auto& package : AttributionService::sent())
      if (package.name == "pushToken") return true;
    return false;
  }
};

TEST_F(ServiceStartUp, CreationMakesTheUserIdOnceAndStartsEveryServiceWithIt) {
  // Seeding with 99, taking one draw and seeding with 99 again gives the value the next draw must
  // have. If making the identifier used this generator, the draw after Create would come from
  // later in the sequence and differ from firstDraw.
  platform::Random::InitState(99);
  const std::uint32_t firstDraw = platform::Random::NextUInt();
  platform::Random::InitState(99);

  QuillonBit& bit = Create();
  EXPECT_EQ(platform::Random::NextUInt(), firstDraw) << "the identifier took draws from the seeded sequence";
  ASSERT_EQ(bit.userID.size(), 16u);
  EXPECT_EQ(PlayerPrefs::GetString("UserID"), bit.userID);
  EXPECT_EQ(CollectorEvent::userId(), bit.userID);
  EXPECT_EQ(bit.rewardedID, platform::Settings::GetString("ads.rewardedUnit", "?"));

  ASSERT_NE(bit.zenkaInstance, nullptr);
  EXPECT_EQ(bit.zenkaInstance->customerUserId(), bit.userID);
  EXPECT_EQ(bit.zenkaInstance->storeType(), StoreType::GooglePlay);
  ASSERT_TRUE(AttributionService::isStarted());
  EXPECT_EQ(AttributionService::config().appToken, platform::Settings::GetString("attribution.appToken", "?"));
  EXPECT_EQ(AttributionService::config().startDelaySeconds, 5.0);
  EXPECT_EQ(AttributionService::config().logLevel, AttributionLogLevel::Verbose);
  EXPECT_TRUE(Analytics::isInited) << "the shipped builds list this version";
  EXPECT_TRUE(CrashReporting::captureExceptions());

  Loop().RunFrames(2);
  EXPECT_TRUE(bit.zenkaInstance->isConnected());
  EXPECT_EQ(SocialService::activationCount(), 1);
  EXPECT_EQ(SocialService::activationEventCount(), 1);
  Loop().SetApplicationFocus(false);
  Loop().RunFrames(1);
  EXPECT_EQ(SocialService::activationCount(), 2) << "leaving the app activates the social service again";

  // The next scene's start-up keeps the identifier.
  const std::string id = bit.userID;
  // The old component must be gone before the new one is made, or the new one would count as a
  // duplicate and remove itself. The id is copied first because bit does not survive the
  // destruction.
  platform::Destroy(bit.gameObject());
  Loop().RunFrames(1);
  EXPECT_EQ(Create().userID, id);
}

TEST_F(ServiceStartUp, ASecondInstanceDestroysItselfWithoutStartingAnything) {
  QuillonBit& first = Create();
  Create("Another");
  Loop().RunFrames(1);
  EXPECT_EQ(QuillonBit::Instance(), &first);
  // The duplicate's object stays in the scene and loses just its component, so Find still
  // succeeds.
  EXPECT_EQ(Loop().scene().Find("Another")->GetComponent<QuillonBit>(), nullptr);
  int launches = 0;
  for (const auto& event : platform::services::AnalyticsService::received()) launches += event.name.starts_with("GameLaunch");
  EXPECT_EQ(launches, 1);
}

TEST_F(ServiceStartUp, TheAttributionEnvironmentIsProductionOnlyForAListedReleaseOfALaterInstall) {
  QuillonBit& bit = Create();
  struct Case {
    bool development;
    int initialVersion;
    bool listed;
    AttributionEnvironment expected;
  };
  // The first row meets all three conditions and each later row breaks one of them. 1016 and 1017
  // sit on either side of the install version from which production is allowed.
  const Case cases[] = {
      {false, 1017, true, AttributionEnvironment::Production},
      {true, 1030, true, AttributionEnvironment::Sandbox},
      {false, 1016, true, AttributionEnvironment::Sandbox},
      {false, 1030, false, AttributionEnvironment::Sandbox},
  };
  for (const Case& c : cases) {
    // The three inputs are overwritten after creation, so this relies on nexaEnvironment reading
    // them at each call rather than keeping start-up values.
    platform::Application::setDevelopmentBuild(c.development);
    Config::initialVersionNum = c.initialVersion;
    Analytics::isInited = c.listed;
    EXPECT_EQ(bit.nexaEnvironment(), c.expected) << c.development << " " << c.initialVersion << " " << c.listed;
  }
}

TEST_F(ServiceStartUp, ThePushTokenReachesTheAttributionServiceUnlessItExpired) {
  QuillonBit& bit = Create();
  Loop().RunSeconds(6.0);
  ASSERT_NE(bit.app, nullptr);
  EXPECT_FALSE(PushMessaging::token().empty());
  EXPECT_TRUE(TokenSent());

  EXPECT_EQ(AttributionService::pushToken(), PushMessaging::token());
  Config::didNexaExpire = true;
  // With the expiry flag set the new token must be dropped, so the service still holds the one
  // delivered during the six seconds.
  bit.OnTokenReceived("another-token");
  EXPECT_EQ(AttributionService::pushToken(), PushMessaging::token());
}

TEST_F(ServiceStartUp, WithoutPushDependenciesNoTokenArrives) {
  // Set before Create, so that the component's start-up already meets the failed status.
  PushMessaging::SetDependencyStatus(DependencyStatus::UnavailableMissing);
  platform::LogCapture log;
  QuillonBit& bit = Create();
  Loop().RunSeconds(6.0);
  EXPECT_EQ(bit.app, nullptr);
  EXPECT_TRUE(PushMessaging::token().empty());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "UnavailableMissing"));
}

TEST_F(ServiceStartUp, TheEndDateSwitchesTheAttributionServiceOffWhenTheRemoteConfigurationDoesNotCome) {
  struct Case {
    const char* what;
    bool expired;
    bool datePassed;
    double remoteReadyAt;  // seconds after the start; < 0: never
    double checkAt;
    bool off;
  };
  // The rows at 9.5 s and 10.5 s bracket the wait for the remote configuration, which ends about
  // ten seconds after the start. In the last row the expiry flag is already set, so the service is
  // off at 3.5 s without that wait.
  const Case cases[] = {
      {"date passed, no remote configuration, before the wait ends", false, true, -1, 9.5, false},
      {"date passed, no remote configuration", false, true, -1, 10.5, true},
      {"date not passed", false, false, -1, 12, false},
      {"date passed, remote configuration in time", false, true, 3, 12, false},
      {"switched off for good", true, true, 3, 3.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Static flags outlive a case: the fourth row leaves kovaRemoteConfigReady true, which would
    // carry into the fifth. They are written before Create so that the new component starts from
    // its row's values.
    AttributionService::Reset();
    Config::kovaRemoteConfigReady = false;
    Config::didNexaExpire = c.expired;
    Config::nexaExpiryDatePassed = c.datePassed;
    QuillonBit& bit = Create();
    Loop().RunFrames(1);
    const double start = platform::Time::timeAsDouble();
    while (platform::Time::timeAsDouble() - start < c.checkAt) {
      if (c.remoteReadyAt >= 0 && platform::Time::timeAsDouble() - start >= c.remoteReadyAt)
        Config::kovaRemoteConfigReady = true;
      Loop().RunFrames(1);
    }
    EXPECT_EQ(!AttributionService::isEnabled(), c.off);
    // Clears the instance for the next row; a remaining one would make the next Create a duplicate
    // that removes itself.
    platform::Destroy(bit.gameObject());
    Loop().RunFrames(1);
  }
}

}  // namespace
}  // namespace Quillon
