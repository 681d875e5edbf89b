#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/RemoteConfig.h"
#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/scene/MainScene.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/services/RemoteConfigService.h"
#include "support/GameFixture.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using platform::services::RemoteConfigService;
using testing::ElementsAre;

// A new player first installed at `version`, in a launch where the analytics service has
// switched `experiments` on and the remote configuration answered `values`.
class RemoteCohorts : public testing_support::GameFixture {
 protected:
  RemoteConfig& NewPlayer(const std::string& version, std::vector<std::string> experiments,
                          const nlohmann::json& values) {
    PlayerPrefs::SetString("InitialVersion", version);
    Config::Init();
    Config::kovaRemoteConfigCohorts = std::move(experiments);
    RemoteConfigService::CompleteFetch(200, values.dump(), "");
    return Loop().scene().CreateObject("RemoteConfig").AddComponent<RemoteConfig>();
  }

  // Another new player of the same version on this device's process: nothing stored yet.
  static void NextNewPlayer() {
    PlayerPrefs::DeleteAll();
    Config::didSetCohorts = false;
  }

  Gamification& CreateGameState() {
    Loop().scene().CreateObject("EventManager").AddComponent<EventManager>();
    return Loop().scene().CreateObject("Gamification").AddComponent<Gamification>();
  }
};

TEST_F(RemoteCohorts, EvenWeightsDrawAboutHalfTheNewPlayersIntoEasyChase) {
  RemoteConfig& remote = NewPlayer("1.0.30", {"enemyChase"}, {{"enemy_default_chase", 0.5}, {"enemy_easy_chase", 0.5}});
  constexpr int kPlayers = 2000;
  int easy = 0;
  for (int i = 0; i < kPlayers; ++i) {
    NextNewPlayer();
    remote.ApplyConfigs();
    easy += PlayerPrefs::GetString("CohortEnemyChase") == "EC";
  }
  // A fair draw lands within a few per cent of half; the seed is fixed, so this is
  // about the draw's fairness, never about luck.
  EXPECT_GT(easy, kPlayers * 45 / 100);
  EXPECT_LT(easy, kPlayers * 55 / 100);
}

TEST_F(RemoteCohorts, WithBothWeightsZeroEveryNewPlayerGetsTheFirstCohort) {
  RemoteConfig& remote = NewPlayer("1.0.22", {"enemyChase", "isFreq", "goldBar"}, nlohmann::json::object());
  for (int i = 0; i < 50; ++i) {
    NextNewPlayer();
    remote.ApplyConfigs();
    ASSERT_THAT(Config::cohorts, ElementsAre("DC", "BE", "HF")) << "player " << i;
  }
  EXPECT_EQ(PlayerPrefs::GetString("CohortEnemyChase"), "DC");
  EXPECT_EQ(PlayerPrefs::GetString("CohortGoldBar"), "BE");
  EXPECT_EQ(PlayerPrefs::GetString("CohortInterstitialFreq"), "HF");
  EXPECT_EQ(PlayerPrefs::GetInt("DidSetCohorts"), 1);
  EXPECT_EQ(Config::abCohort, "DC-BE");
}

// Weights that make the other cohort certain do not move a player who has one.
TEST_F(RemoteCohorts, AStoredCohortIsNeverReplaced) {
  PlayerPrefs::SetString("CohortEnemyChase", "EC");
  PlayerPrefs::SetString("CohortGoldBar", "BD");
  PlayerPrefs::SetInt("CohortProg", 2);
  RemoteConfig& remote = NewPlayer("1.0.25", {"enemyChase", "goldBar", "progression"},
                                   {{"enemy_default_chase", 1}, {"gb_enabled", 1}, {"prog_control", 1}});
  remote.ApplyConfigs();
  EXPECT_EQ(PlayerPrefs::GetString("CohortEnemyChase"), "EC");
  EXPECT_EQ(PlayerPrefs::GetString("CohortGoldBar"), "BD");
  EXPECT_EQ(PlayerPrefs::GetInt("CohortProg"), 2);
  EXPECT_TRUE(Config::isEasyChase());
  // The progression cohort in force is the one kept, not the draw that could not be stored.
  EXPECT_EQ(Config::progCohortIndex, 2);
  EXPECT_THAT(Config::cohorts, ElementsAre("EC", "PR", "HF", "02"));
}

TEST_F(RemoteCohorts, TheInterstitialIntervalIsStoredOnlyWhenTheCohortHasOne) {
  struct Case {
    const char* stored;  // the player's kept cohort, or none
    float low;           // "is_low_freq"
    bool intervalStored;
    float interval;
  };
  const Case cases[] = {
      {"LF", 0, false, 0},
      {"LF", 45, true, 45},
      {nullptr, 90, true, 30},  // both weights 0: drawn into HF, which takes "is_high_freq"
  };
  RemoteConfig* remote = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString("CohortInterstitialFreq", c.stored);
    Config::Reset();
    remote = &NewPlayer("1.0.30", {"isFreq"}, {{"is_high_freq", 30}, {"is_low_freq", c.low}});
    const float before = Config::interstitialFreq = 120;  // the game settings' interval
    remote->ApplyConfigs();
    EXPECT_EQ(PlayerPrefs::HasKey("InterstitialFreq"), c.intervalStored);
    EXPECT_EQ(Config::interstitialFreq, c.intervalStored ? c.interval : before);
  }
}

TEST_F(RemoteCohorts, AFirstInstallOf1021TakesOnlyTheDefaultConfiguration) {
  RemoteConfig& remote =
      NewPlayer("1.0.21", {"enemyChase", "isFreq", "goldBar", "progression"},
                {{"default_cfg", R"({"features": {"preloadCharacterTemplates": true}})"},
                 {"enemy_easy_chase", 1},
                 {"is_high_freq", 10},
                 {"auto_merge_enable_level", 4},
                 {"nexaExpired", true}});
  const auto storedBefore = PlayerPrefs::store()->Entries().size();
  remote.ApplyConfigs();
  EXPECT_TRUE(Config::defaultConfig.features.preloadCharacterTemplates);
  EXPECT_EQ(Config::autoMergeEnableLevel, 0);
  EXPECT_FALSE(Config::didNexaExpire);
  EXPECT_EQ(PlayerPrefs::store()->Entries().size(), storedBefore);
}

TEST_F(RemoteCohorts, TheProgressionCohortFollowsTheFirstInstalledVersion) {
  const nlohmann::json values = {
      {"prog_control", 0},
      {"prog_test", 1},
      {"prog_test_cohort", 3},
      {"card_merge", {{"cohorts", {{{"index", 1}, {"percent", 0}, {"mergeCounts", "2,2"}},
                                   {{"index", 4}, {"percent", 1}, {"mergeCounts", "3,5,8"}}}}}}};
  struct Case {
    const char* version;
    bool stored;
    int index;
    const char* mergeCounts;
  };
  const Case cases[] = {
      {"1.0.22", false, 0, ""},  // before the experiment
      {"1.0.23", true, 3, ""},
      {"1.0.26", true, 3, ""},
      {"1.0.27", false, 0, ""},  // the release between the two experiments
      {"1.0.28", true, 4, "3,5,8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    PlayerPrefs::DeleteAll();
    Config::Reset();
    NewPlayer(c.version, {"progression"}, values).ApplyConfigs();
    EXPECT_EQ(PlayerPrefs::HasKey("CohortProg"), c.stored);
    EXPECT_EQ(Config::progCohortIndex, c.index);
    EXPECT_EQ(PlayerPrefs::GetString("CardMergeCounts"), c.mergeCounts);
  }
}

TEST_F(RemoteCohorts, CardMergeCohortsAreTakenOnlyAsAChoiceOfTwo) {
  const nlohmann::json first = {{"index", 2}, {"percent", 1}, {"mergeCounts", "2,3"}};
  const nlohmann::json second = {{"index", 5}, {"percent", 0}, {"mergeCounts", "4,4"}};
  struct Case {
    const char* name;
    nlohmann::json value;
    bool taken;
  };
  const Case cases[] = {
      {"one cohort", {{"cohorts", {first}}}, false},
      {"three cohorts", {{"cohorts", {first, second, second}}}, false},
      {"not JSON", "{\"cohorts\": [", false},
      {"no list", {{"cohort", {first, second}}}, false},
      {"two, as an object", {{"cohorts", {first, second}}}, true},
      {"two, as a text of JSON", nlohmann::json({{"cohorts", {first, second}}}).dump(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    Config::Reset();
    RemoteConfig& remote = NewPlayer("1.0.30", {"progression"}, {{"card_merge", c.value}});
    Gamification& game = CreateGameState();
    remote.ApplyConfigs();
    EXPECT_EQ(PlayerPrefs::HasKey("CardMergeCounts"), c.taken);
    EXPECT_EQ(PlayerPrefs::HasKey("CohortProg"), c.taken);
    EXPECT_EQ(Config::progCohortIndex, c.taken ? 2 : 0);
    // The game state plays with the counts at once, not from the next launch on.
    EXPECT_EQ(game.cardMergeCounts(), c.taken ? std::optional(std::vector<int>{2, 3}) : std::nullopt);
    platform::Destroy(game.gameObject());
    platform::Destroy(EventManager::Instance()->gameObject());
    Loop().RunFrames(1);
  }
}

// A launch with cohorts long set still takes the switches.
TEST_F(RemoteCohorts, SwitchesAreSetOnEveryLaunch) {
  PlayerPrefs::SetInt("DidSetCohorts", 1);
  RemoteConfig& remote = NewPlayer("1.0.30", {"enemyChase"},
                                   {{"default_cfg", {{"features", {{"cleanCharacterTemplates", true}}}}},
                                    {"enemy_easy_chase", 1},
                                    {"auto_merge_enable_level", 4},
                                    {"nexaExpired", true}});
  remote.ApplyConfigs();
  EXPECT_FALSE(PlayerPrefs::HasKey("CohortEnemyChase"));
  EXPECT_TRUE(Config::defaultConfig.features.cleanCharacterTemplates);
  EXPECT_EQ(Config::autoMergeEnableLevel, 4);
  EXPECT_TRUE(Config::didNexaExpire);
  EXPECT_EQ(PlayerPrefs::GetInt("NexaExpired"), 1);

  // Off for good: a later answer cannot switch it back on.
  RemoteConfigService::CompleteFetch(200, R"({"nexaExpired": false})", "");
  remote.ApplyConfigs();
  EXPECT_TRUE(Config::didNexaExpire);
}

// The start routine in the main scene: a device without network skips the online
// services but still listens and fetches; neither way holds the game or reports a fault.
TEST_F(RemoteCohorts, TheStartRoutineSignsInOnlyWhenTheInternetIsReachable) {
  RegisterMainScene();
  for (const bool reachable : {true, false}) {
    SCOPED_TRACE(reachable);
    PlayerPrefs::DeleteAll();
    platform::net::Reachability::SetOverride(reachable);
    RemoteConfigService::Reset();
    Loop().LoadScene(kMainSceneName);
    const RemoteConfig& remote = *Loop().scene().FindObjectOfType<RemoteConfig>();
    ASSERT_EQ(Loop().scene().FindObjectOfType<Engine>()->remoteConfig.get(), &remote);
    Loop().RunFrames(5);
    EXPECT_TRUE(remote.startFinished());
    EXPECT_EQ(remote.startFailure(), "");
    EXPECT_EQ(RemoteConfigService::isSignedIn(), reachable);
    EXPECT_EQ(RemoteConfigService::listenerCount(), 1u);
    // No service is configured here, so the fetch failed and nothing is applied.
    EXPECT_FALSE(Config::kovaRemoteConfigReady);
  }
}

// A launch against a configured service: the answer arrives on a later frame and, the
// analytics side having delivered first, is applied at once; the next launch, with the
// service failing, keeps the cohorts and reads the cached switches.
TEST_F(RemoteCohorts, AFetchedAnswerIsAppliedAndTheNextLaunchReadsItsCache) {
  testing_support::LocalHttpServer server;
  testing_support::TempDir dir;
  server.Answer(200, R"({"enemy_default_chase": 0, "enemy_easy_chase": 1, "show_username_box": true})");
  platform::Settings::Set("remoteConfig.url", server.url("/remote"));
  platform::net::Reachability::SetOverride(true);
  RemoteConfigService::Open(dir.File("p.remote.json"));
  Config::plenRemoteConfigReady = true;
  Config::kovaRemoteConfigCohorts = {"enemyChase"};
  RegisterMainScene();
  Loop().LoadScene(kMainSceneName);
  EXPECT_FALSE(Config::shallShowUsernameBox);  // nothing cached at the first launch

  auto runUntilAnswered = [this](const std::function<bool()>& answered) {
    for (int frame = 0; frame < 20 && !answered(); ++frame) {
      ASSERT_TRUE(platform::net::HttpClient::WaitForWorker(20.0));
      Loop().RunFrames(1);
    }
    ASSERT_TRUE(answered());
  };
  runUntilAnswered([] { return Config::kovaRemoteConfigReady; });
  EXPECT_EQ(PlayerPrefs::GetString("CohortEnemyChase"), "EC");
  EXPECT_TRUE(Config::didSetCohorts);
  EXPECT_TRUE(Config::isEasyChase());

  server.Answer(500, "");
  Config::Reset();  // the next launch: a new process on the same profile
  Config::plenRemoteConfigReady = true;
  RemoteConfigService::Reset();
  RemoteConfigService::Open(dir.File("p.remote.json"));
  Loop().ReloadScene();
  Loop().RunFrames(1);
  EXPECT_TRUE(Config::shallShowUsernameBox);
  runUntilAnswered([&server] { return server.requestCount() == 2 && !RemoteConfigService::startUpRequestsPending(); });
  EXPECT_FALSE(Config::kovaRemoteConfigReady);
  EXPECT_TRUE(Config::isEasyChase());
}

}  // namespace
}  // namespace Quillon
