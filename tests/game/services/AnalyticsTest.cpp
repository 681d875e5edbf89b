/*
 * Checks what the game's analytics calls turn into at the attribution service, the second
 * attribution service, the analytics service and the social service. The services keep lists of
 * what they were given, and the tests call Analytics or the code around it and then read those
 * lists. One fixture starts both attribution services for the reporting tests; the others begin
 * from a bare game and start what they need. Config, Analytics and the services are static, so
 * tests that go through cases compare against a count taken before, or set the state anew for each
 * case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/config/Config.h"
#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/progression/SpecialOfferController.h"
#include "game/services/Analytics.h"
#include "game/util/Utilities.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/CallbackParameters.h"
#include "platform/services/CollectorEvent.h"
#include "platform/services/SecondAttributionService.h"
#include "platform/services/SocialService.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using platform::services::AnalyticsService;
using platform::services::AttributionService;
using platform::services::CallbackParameters;
using platform::services::SecondAttributionService;
using Package = platform::services::detail::AttributionState::Package;

// The services started as the start-up starts them, with the shipped operator settings,
// their start delays run out, and a player with an identifier and a first version.
class AnalyticsReports : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    Loop();  // first: a new engine starts with an empty main-thread queue
    ASSERT_TRUE(platform::Settings::Load(platform::Paths::DataFile("settings.json")));
    platform::Settings::Set("ntp.host", "");  // no network time in a test
    PlayerPrefs::SetString("UserID", "6a1f0c2b9e13d4f0");
    Config::Init();
    platform::services::AttributionConfig config;
    config.appToken = platform::Settings::GetString("attribution.appToken", "");
    AttributionService::Start(config);
    zenka = SecondAttributionService::GetInstance(platform::Settings::GetString("secondAttribution.key", ""));
    ASSERT_NE(zenka, nullptr);
    zenka->Connect();
    Loop().RunFrames(2);
  }

  // Lets the tests name an event by its role, so they hold for whatever tokens the settings file
  // carries.
  std::string Token(const char* role) {
    return platform::Settings::GetString(std::string("attribution.eventTokens.") + role, "");
  }
  const std::vector<Package>& Sent() { return AttributionService::sent(); }
  // Returns a marker for a missing key, which keeps it apart from a key sent with an empty value,
  // as the generic event does for value 0.
  std::string Param(const Package& package, const char* key) {
    const auto& params = package.fields["callback_params"];
    return params.contains(key) ? params[key].get<std::string>() : "<absent>";
  }

  SecondAttributionService* zenka = nullptr;
};

TEST_F(AnalyticsReports, GameEventsSendTheGenericEventTheirProgressionAndTheirMilestone) {
  // One call and all that must come of it. A null extraToken means the generic package goes out
  // alone, a null milestone means the second attribution service gets nothing, and an empty
  // milestoneValue means a milestone with a name and no value.
  struct Case {
    const char* category;
    const char* type;
    const char* action;
    int value;
    const char* eventValue;
    const char* extraToken;  // the progression or guided-match event, if any
    const char* extraValue;
    const char* milestone;
    std::optional<std::string> milestoneValue;
  };
  // The value becomes the type and three digits, so Match with 3 gives Match-003, while 0 gives an
  // empty text. Completing Tutorial 4 sends the generic event, then tutorialComplete without an
  // event_value, and the milestone TutorialComplete; completing Tutorial 0 sends no extra package
  // and names the step in its milestone, TutorialStep_000.
  const Case cases[] = {
      {"Match", "Match", "Complete", 3, "Match-003", "matchProgression", "Match-003", "MatchComplete", "3"},
      {"Match", "Tutorial", "Complete", 0, "", nullptr, nullptr, "TutorialStep_000", std::nullopt},
      {"Match", "Tutorial", "Complete", 4, "Tutorial-004", "tutorialComplete", "<absent>", "TutorialComplete",
       std::nullopt},
      {"Match", "League", "Complete", 4, "League-004", "leagueProgression", "League-004", "LeagueComplete_004",
       std::nullopt},
      {"Match", "Tutorial", "Skip", 2, "Tutorial-002", nullptr, nullptr, "TutorialSkip", "2"},
      // The last step's start and a skip during it do not complete the guided match.
      {"Match", "Tutorial", "Start", 4, "Tutorial-004", nullptr, nullptr, nullptr, std::nullopt},
      {"Match", "Tutorial", "Skip", 4, "Tutorial-004", nullptr, nullptr, "TutorialSkip", "4"},
      {"Merge", "PlayerStartLevel", "Upgrade", 7, "PlayerStartLevel-007", nullptr, nullptr, "PlayerLevel_007",
       std::nullopt},
      {"Match", "Match", "Start", 12, "Match-012", nullptr, nullptr, nullptr, std::nullopt},
      {"Ticket", "GoldMultiplier", "Spend", 0, "", nullptr, nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + c.type + " " + c.action + " " + std::to_string(c.value));
    // Both lists grow through all the cases, so each case looks only at what was added after these
    // counts.
    const std::size_t before = Sent().size();
    const std::size_t milestonesBefore = zenka->sent().size();
    Analytics::SendNexaGameEvent(c.category, c.type, c.action, c.value);

    ASSERT_EQ(Sent().size() - before, c.extraToken ? 2u : 1u);
    const Package& generic = Sent()[before];
    EXPECT_EQ(generic.fields["event_token"], Token("gameEvent"));
    // Compared as text, so the order of the six parameters is checked as well as their values.
    EXPECT_EQ(generic.fields["callback_params"].dump(),
              nlohmann::ordered_json({{"user_id", "6a1f0c2b9e13d4f0"},
                                      {"event_category", c.category},
                                      {"event_type", c.type},
                                      {"event_action", c.action},
                                      {"event_value", c.eventValue},
                                      {"install_version", "1.0.30"}})
                  .dump());
    if (c.extraToken) {
      const Package& extra = Sent()[before + 1];
      EXPECT_EQ(extra.fields["event_token"], Token(c.extraToken));
      EXPECT_EQ(Param(extra, "event_value"), c.extraValue);
      EXPECT_EQ(Param(extra, "user_id"), "6a1f0c2b9e13d4f0");
      EXPECT_EQ(Param(extra, "install_version"), "1.0.30");
    }
    if (c.milestone) {
      ASSERT_EQ(zenka->sent().size(), milestonesBefore + 1);
      EXPECT_EQ(zenka->sent().back().name, c.milestone);
      EXPECT_EQ(zenka->sent().back().value, c.milestoneValue);
    } else {
      EXPECT_EQ(zenka->sent().size(), milestonesBefore);
    }
  }
}

TEST_F(AnalyticsReports, TheOtherAttributionEventsCarryTheirTokensAndValues) {
  // The text overload sends one package with the text unchanged. The same call with a number would
  // add a matchProgression package and a milestone, and then the indexes below would no longer
  // fit.
  Analytics::SendNexaGameEvent("Match", "Match", "Complete", "Won");
  Analytics::SendNexaAllCharactersUnlockedEvent(30);
  // The type Other goes out under the matchProgression token too, and its value is formed the same
  // way, Other-002.
  Analytics::SendNexaProgressionEvent("Other", 2);
  ASSERT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Param(Sent()[0], "event_value"), "Won");
  EXPECT_TRUE(zenka->sent().empty()) << "a text value sends the game event only";
  EXPECT_EQ(Sent()[1].fields["event_token"], Token("allCharactersUnlocked"));
  EXPECT_EQ(Param(Sent()[1], "event_value"), "PlayerStartLevel-030");
  EXPECT_EQ(Sent()[2].fields["event_token"], Token("matchProgression"));
  EXPECT_EQ(Param(Sent()[2], "event_value"), "Other-002");
}

TEST_F(AnalyticsReports, AdRevenueGoesToTheAttributionServiceWithItsTransaction) {
  Config::AssignDefaultCohorts();
  const platform::services::AdInfo info{"07cd40259eb04fe0", "StandInNetwork", "", 0.0125};
  Analytics::SendAdRevenue(info, "Rewarded", "imp-41");
  // There are two ways to leave out the transaction: the switch for imp-42 and an empty id for the
  // banner. The switch is turned back before the third call, so there the empty id alone is the
  // cause. The revenue record itself goes out all three times.
  Config::disableNexaAdTransaction = true;
  Analytics::SendAdRevenue(info, "Rewarded", "imp-42");
  Config::disableNexaAdTransaction = false;
  Analytics::SendAdRevenue(info, "Banner", "");
  ASSERT_EQ(Sent().size(), 3u);
  const auto& record = Sent()[0].fields;
  EXPECT_EQ(Sent()[0].name, "adRevenue");
  EXPECT_EQ(record["source"], AttributionService::kAdRevenueSourceMediation);
  EXPECT_EQ(record["revenue"], 0.0125);
  EXPECT_EQ(record["currency"], "USD");
  EXPECT_EQ(record["ad_revenue_network"], "StandInNetwork");
  EXPECT_EQ(record["ad_revenue_unit"], "07cd40259eb04fe0");
  EXPECT_EQ(record["ad_revenue_placement"], "Rewarded");
  EXPECT_EQ(Param(Sent()[0], "user_id"), "6a1f0c2b9e13d4f0");
  EXPECT_EQ(Param(Sent()[0], "cohort_01"), "DC");
  EXPECT_EQ(Param(Sent()[0], "event_type"), "transaction");
  EXPECT_EQ(Param(Sent()[0], "event_value"), "imp-41");
  EXPECT_EQ(Param(Sent()[1], "event_value"), "<absent>");
  EXPECT_EQ(Param(Sent()[2], "event_type"), "<absent>");
  EXPECT_EQ(Sent()[2].fields["ad_revenue_placement"], "Banner");
}

TEST_F(AnalyticsReports, NothingReachesTheAttributionServiceOnceItHasExpired) {
  // Stops the game event and the ad revenue alike; the one entry the second service gets is the
  // milestone of the completed match.
  Config::didNexaExpire = true;
  Analytics::SendNexaGameEvent("Match", "Match", "Complete", 3);
  Analytics::SendAdRevenue({"07cd40259eb04fe0", "StandInNetwork", "", 0.01}, "Rewarded", "imp");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(zenka->sent().size(), 1u) << "the second attribution service is not the expired one";
}

TEST_F(AnalyticsReports, RevenueIsLoggedAsASocialPurchaseOfOneItem) {
  platform::services::SocialService::Init({});
  Loop().RunFrames(1);
  Analytics::LogRevenue(0.006, "USD", "3af50cbc61e324b9");
  ASSERT_EQ(platform::services::SocialService::purchaseCount(), 1);
  const auto& purchase = platform::services::CollectorEvent::recent().back();
  EXPECT_EQ(purchase["value"], 0.006);
  EXPECT_EQ(purchase["currency"], "USD");
  EXPECT_EQ(purchase["params"].dump(), R"({"num_items":1,"content_id":"3af50cbc61e324b9"})");
}

class CPMLogs : public testing_support::GameFixture {};

TEST_F(CPMLogs, TheMeanRunsOverEveryLoggedValueAndIsStored) {
  Analytics::InitializeCPMLogs();
  // The default of -1 tells a stored 0 from a missing key. A minimum starting at 100 and a maximum
  // at 0 let the first value, 12.5, replace both.
  EXPECT_EQ(PlayerPrefs::GetFloat("MinCPM_RewardVideo", -1), 100.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("MaxCPM_Interstitial", -1), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("SaveCountCPM_Interstitial", -1), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("MinCPM_Banner"));

  const std::size_t rv = static_cast<std::size_t>(AdType::RewardVideo);
  Analytics::LogCPM(AdType::RewardVideo, 12.5);
  EXPECT_EQ(Analytics::minCPM[rv], 12.5f);
  EXPECT_EQ(Analytics::maxCPM[rv], 12.5f);
  EXPECT_EQ(Analytics::averageCPM[rv], 12.5f);
  EXPECT_EQ(Analytics::saveCount[rv], 1);
  // The mean covers all values so far: (12.5 + 7.5) / 2 = 10, and with the next one (12.5 + 7.5 +
  // 16) / 3 = 12.
  Analytics::LogCPM(AdType::RewardVideo, 7.5);
  EXPECT_EQ(Analytics::minCPM[rv], 7.5f);
  EXPECT_EQ(Analytics::maxCPM[rv], 12.5f);
  EXPECT_EQ(Analytics::averageCPM[rv], 10.0f);
  EXPECT_EQ(Analytics::saveCount[rv], 2);
  Analytics::LogCPM(AdType::RewardVideo, 16.0);
  EXPECT_EQ(Analytics::averageCPM[rv], 12.0f);
  // No MinCPM_Banner key was made at the start, and a banner value must leave the other two counts
  // at 3 and 0.
  Analytics::LogCPM(AdType::Banner, 1.0);

  // The next launch reads the logs back; the interstitial's was never touched.
  Analytics::Reset();
  Analytics::InitializeCPMLogs();
  EXPECT_EQ(Analytics::minCPM[rv], 7.5f);
  EXPECT_EQ(Analytics::maxCPM[rv], 16.0f);
  EXPECT_EQ(Analytics::averageCPM[rv], 12.0f);
  EXPECT_EQ(Analytics::saveCount[rv], 3);
  const std::size_t is = static_cast<std::size_t>(AdType::Interstitial);
  EXPECT_EQ(Analytics::minCPM[is], 100.0f);
  EXPECT_EQ(Analytics::saveCount[is], 0);
}

class CohortParameters : public testing_support::GameFixture {};

// Parameters are numbered from 01 in list order. The interval is joined to the third one only when
// it is not 0, and without needless decimals: 90 gives HF-90, 92.5 gives LF-92.5, and 0 leaves HF.
TEST_F(CohortParameters, OnePerCohortOnceSetWithTheIntervalOnTheThird) {
  CallbackParameters none;
  Utilities::AddCohorts(none);
  EXPECT_TRUE(none.empty()) << "cohorts not set yet";

  struct Case {
    std::vector<std::string> cohorts;
    float interval;
    std::vector<std::pair<std::string, std::string>> expected;
  };
  const Case cases[] = {
      {{"DC", "PR", "HF", "01"}, 90.0f, {{"cohort_01", "DC"}, {"cohort_02", "PR"}, {"cohort_03", "HF-90"}, {"cohort_04", "01"}}},
      {{"EC", "BD", "LF"}, 92.5f, {{"cohort_01", "EC"}, {"cohort_02", "BD"}, {"cohort_03", "LF-92.5"}}},
      {{"DC", "BE", "HF"}, 0.0f, {{"cohort_01", "DC"}, {"cohort_02", "BE"}, {"cohort_03", "HF"}}},
  };
  // AddCohorts adds nothing until this is set, as the empty result above shows; the lists are then
  // filled in by hand.
  Config::didSetCohorts = true;
  for (const Case& c : cases) {
    Config::cohorts = c.cohorts;
    Config::interstitialFreq = c.interval;
    CallbackParameters parameters;
    Utilities::AddCohorts(parameters);
    EXPECT_EQ(parameters.entries(), c.expected);
  }
}

class AnalyticsStartUp : public testing_support::GameFixture {};

// The service counts as inited only when the setting is a list that holds the running version,
// 1.0.30. An empty list switches it off, and so does the bare text 1.0.30, which is no list.
TEST_F(AnalyticsStartUp, TheBuildsListDecidesWhetherTheServiceIsInited) {
  Config::Init();
  struct Case {
    nlohmann::json builds;
    bool inited;
  };
  const Case cases[] = {
      {nlohmann::json::array({"1.0.30"}), true},
      {nlohmann::json::array({"1.0.29", "1.0.30"}), true},
      {nlohmann::json::array({"1.0.29"}), false},
      {nlohmann::json::array(), false},
      {"1.0.30", false},
  };
  for (const Case& c : cases) {
    platform::services::AnalyticsService::Reset();
    platform::Settings::Set("analytics.builds", c.builds);
    Analytics::Init();
    EXPECT_EQ(Analytics::isInited, c.inited) << c.builds.dump();
  }
  EXPECT_EQ(AnalyticsService::received().front().name, "GameLaunch:1.0.30");
}

TEST_F(AnalyticsStartUp, TheRemoteConfigurationSetsTheOfferFloorAndTheEnabledCohorts) {
  Loop().scene().CreateObject("EventManager").AddComponent<EventManager>();
  int checks = 0;
  EventManager::gameEvent.Add([&](GameEventType type) { checks += type == GameEventType::CheckRemoteConfig; });
  Config::Init();
  Analytics::Init();
  Loop().RunFrames(2);
  EXPECT_FALSE(Config::plenRemoteConfigReady) << "offline without a cache nothing arrives";
  Analytics::Init();  // a scene reloaded

  // The document holds text only: the cohorts are split at the comma, and the offer floor is
  // parsed from 2.5.
  AnalyticsService::ReceiveRemoteDocument(R"({"enabled_cohorts": "enemyChase,isFreq", "rv_cpm_offer": "2.5"})");
  EXPECT_EQ(SpecialOfferController::specialOfferCPMFloor, 2.5);
  EXPECT_EQ(Config::kovaRemoteConfigCohorts, (std::vector<std::string>{"enemyChase", "isFreq"}));
  EXPECT_TRUE(Config::plenRemoteConfigReady);
  // Init has run twice by now, and a handler registered by each run would make this 2.
  EXPECT_EQ(checks, 1);

  // Missing values: the floor falls to 0, the enabled cohorts stay.
  AnalyticsService::ReceiveRemoteDocument(R"({"rv_cpm_offer": "cheap"})");
  EXPECT_EQ(SpecialOfferController::specialOfferCPMFloor, 0.0);
  AnalyticsService::ReceiveRemoteDocument(R"({})");
  EXPECT_EQ(SpecialOfferController::specialOfferCPMFloor, 0.0);
  EXPECT_EQ(Config::kovaRemoteConfigCohorts, (std::vector<std::string>{"enemyChase", "isFreq"}));
}

TEST_F(AnalyticsStartUp, DimensionsCarryTheBuildAndTheCohorts) {
  Config::Init();
  Analytics::SetDimensions();
  EXPECT_TRUE(AnalyticsService::received().empty()) << "no cohort yet";
  Config::AssignDefaultCohorts();
  Analytics::SetDimensions();
  Analytics::SetBuildDimension();
  // A cohort for slot 1 leaves no entry in the expected list, where that slot appears only with
  // the build; slot 3 accepts one.
  Analytics::SetCohortDimension("X", 1);
  Analytics::SetCohortDimension("LF", 3);
  std::vector<std::string> dimensions;
  for (const auto& event : AnalyticsService::received())
    if (event.kind == "dimension") dimensions.push_back(event.name);
  // Each entry is the slot, a colon and the value, in the order of the calls: SetDimensions gives
  // slots 2 and 3, then the build and LF follow.
  EXPECT_EQ(dimensions, (std::vector<std::string>{"2:DC-PR-00", "3:HF", "1:1.0.30", "3:LF"}));
}

TEST_F(AnalyticsStartUp, TheSceneDriverReportsTheFirstInstalledBuildOrTheOldBuildsTogether) {
  const std::pair<const char*, const char*> cases[] = {{"1.0.14", "1:1.0.x"}, {"1.0.15", "1:1.0.15"}, {"1.0.29", "1:1.0.29"}};
  for (const auto& [installed, dimension] : cases) {
    // Each round is a launch of its own: state from the last one goes first, then the installed
    // version is stored before the driver that reports it is added.
    Config::Reset();
    AnalyticsService::Reset();
    PlayerPrefs::SetString("InitialVersion", installed);
    platform::GameObject& driver = Loop().scene().CreateObject("Engine");
    driver.AddComponent<Engine>();
    Loop().RunFrames(1);
    std::string reported;
    for (const auto& event : AnalyticsService::received())
      if (event.kind == "dimension" && event.name.starts_with("1:")) reported = event.name;
    EXPECT_EQ(reported, dimension) << installed;
    platform::Destroy(driver);
    Loop().RunFrames(1);
  }
}

}  // namespace
}  // namespace Quillon
