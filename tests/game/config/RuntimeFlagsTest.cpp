/*
 * Checks how Config turns stored player preferences into the static flags the game reads. Init
 * reads the stored keys, fills in defaults and writes some of them back, so a test stores its keys
 * before calling it. Reset returns the flags to those of a fresh process but leaves the
 * preferences alone; Reset followed by Init therefore plays the next launch on the same profile,
 * and DeleteAll is added where a case needs a new player. Cohort assignment, tutorial tips and the
 * cached remote switches are checked on top of that.
 */
#include <cstdint>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using testing::ElementsAre;

// Adds nothing to the game fixture, which supplies the clock that the install time test moves.
class RuntimeFlags : public testing_support::GameFixture {};

TEST_F(RuntimeFlags, FirstRunStoresTheRunningVersionAndLeavesCohortsUnset) {
  Config::Init();
  const std::string running = platform::Application::version();
  EXPECT_EQ(PlayerPrefs::GetString("InitialVersion"), running);
  EXPECT_EQ(Config::initialVersionNum, Utilities::ConvertVersion(running));
  EXPECT_FALSE(Config::didSetCohorts);
  EXPECT_FALSE(PlayerPrefs::HasKey("DidSetCohorts"));
  // Three empty codes, not an empty list: the slots exist before any cohort is assigned.
  EXPECT_THAT(Config::cohorts, ElementsAre("", "", ""));
  // Settings default on and are written back.
  EXPECT_TRUE(Config::isSoundOn());
  EXPECT_EQ(PlayerPrefs::GetInt("SoundOn"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("HapticFeedback"), 1);
  EXPECT_TRUE(Config::matchTutorialActive);
}

// The guided match runs only when no mark is stored and the match count is missing or 0. With 18
// matches and no mark, Init writes the mark itself, which is why the key is expected exactly when
// the match is not guided.
TEST_F(RuntimeFlags, TheGuidedMatchIsANewPlayersOnlyAndStaysDoneOnceMarked) {
  struct Case {
    int matchCount;  // -1: no count stored
    bool completed;
    bool guided;
  };
  // A player of a build before the guided match has matches but no mark: past it for good.
  for (const Case c : {Case{-1, false, true}, Case{0, false, true}, Case{18, false, false}, Case{0, true, false}}) {
    SCOPED_TRACE(c.matchCount);
    PlayerPrefs::DeleteAll();
    if (c.matchCount >= 0) PlayerPrefs::SetInt("MatchCount", c.matchCount);
    if (c.completed) PlayerPrefs::SetInt("DidCompleteTutorial", 1);
    // The flags are static, so without this the case would start from what the previous one left.
    Config::Reset();
    Config::Init();
    EXPECT_EQ(Config::matchTutorialActive, c.guided);
    EXPECT_EQ(PlayerPrefs::HasKey("DidCompleteTutorial"), !c.guided);
  }
}

// The combined code joins the first two cohorts and, where there is one, the fourth; the third is
// left out. So DC, PR, HF, 00 becomes "DC-PR-00" and DC, BE, HF becomes "DC-BE".
TEST_F(RuntimeFlags, CohortsByFirstInstalledVersion) {
  struct Case {
    const char* version;
    bool storedDidSet;
    std::vector<std::string> cohorts;
    const char* abCohort;
  };
  const Case cases[] = {
      {"1.0.21", false, {"DC", "BE", "HF"}, "DC-BE"},        // old installs have them at once
      {"1.0.22", true, {"DC", "BE", "HF"}, "DC-BE"},         // stored flag, still the old layout
      {"1.0.23", true, {"DC", "PR", "HF", "00"}, "DC-PR-00"},  // progression cohort appended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Config::Reset();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("InitialVersion", c.version);
    if (c.storedDidSet) PlayerPrefs::SetInt("DidSetCohorts", 1);
    Config::Init();
    EXPECT_TRUE(Config::didSetCohorts);
    EXPECT_EQ(Config::cohorts, c.cohorts);
    EXPECT_EQ(Config::abCohort, c.abCohort);
    // Old installs never needed the flag, so nothing writes it for them.
    EXPECT_EQ(PlayerPrefs::HasKey("DidSetCohorts"), c.storedDidSet);
  }
}

// The stored values are the opposite of the defaults, so a default that overwrote one of them
// would show.
TEST_F(RuntimeFlags, StoredSettingsAndCohortsAreKept) {
  PlayerPrefs::SetString("InitialVersion", "1.0.22");
  PlayerPrefs::SetInt("SoundOn", 0);
  PlayerPrefs::SetInt("HapticFeedback", 7);  // anything but 1 is off
  PlayerPrefs::SetString("CohortEnemyChase", "EC");
  PlayerPrefs::SetString("CohortGoldBar", "BD");
  PlayerPrefs::SetInt("DidSetCohorts", 1);
  PlayerPrefs::SetFloat("InterstitialFreq", 45.0f);
  Config::Init();
  EXPECT_FALSE(Config::isSoundOn());
  EXPECT_FALSE(Config::isHapticFeedbackEnabled());
  EXPECT_TRUE(Config::isEasyChase());
  EXPECT_TRUE(Config::disableGoldMultiplierBar());
  EXPECT_FLOAT_EQ(Config::interstitialFreq, 45.0f);
}

TEST_F(RuntimeFlags, InstallTimeFallsBackToTheDeviceClockAndStaysForGood) {
  clock->SetUtcOffset(3600);
  clock->SetLocal({2026, 3, 4, 15, 30, 0, 0});
  Config::Init();
  const int local = static_cast<int>(platform::DeviceClock::LocalSeconds());
  EXPECT_EQ(Config::installTime, local);
  // The install day is local midnight of the install: at 15:30 that is 55800 seconds before the
  // install time.
  EXPECT_EQ(Config::installDay, local - (15 * 3600 + 30 * 60));
  // Without a network date today counts as 0, long before the install day, so the plain difference
  // would be negative.
  EXPECT_EQ(Config::liveToday, 0);
  EXPECT_EQ(Config::daysSinceInstall(), 0);  // no network: clamped, never negative
  EXPECT_FALSE(Config::nexaExpiryDatePassed);

  // A second launch five days later must find the stored install time and not take the clock's new
  // one.
  Config::Reset();
  clock->Advance(5 * 86400.0);
  Config::Init();
  EXPECT_EQ(Config::installTime, local);
}

// Values are moved away from their defaults first, then compared with a default-constructed
// ConfigState, so the expected values are not repeated here. A field added to the state is covered
// only once it gets a line below.
TEST_F(RuntimeFlags, ResetRestoresEveryValueOfAFreshProcess) {
  PlayerPrefs::SetString("InitialVersion", "1.0.23");
  PlayerPrefs::SetInt("SoundOn", 0);
  PlayerPrefs::SetInt("DidSetCohorts", 1);
  PlayerPrefs::SetInt("CohortProg", 3);
  Config::Init();
  Config::secondsInSeconds = 60;
  Config::notificationInterval = 1;
  Config::nexaEndtime = 0;
  Config::onCohortsAssigned = [] {};
  Config::isPlayerAlive = true;
  Config::kovaRemoteConfigCohorts = {"K1"};

  Config::Reset();
  const ConfigState fresh;
  EXPECT_FALSE(Config::isInited);
  EXPECT_EQ(Config::initialVersion(), fresh.initialVersion);
  EXPECT_EQ(Config::initialVersionNum, fresh.initialVersionNum);
  EXPECT_EQ(Config::isSoundOn(), fresh.isSoundOn);
  EXPECT_EQ(Config::didSetCohorts, fresh.didSetCohorts);
  EXPECT_EQ(Config::cohorts, fresh.cohorts);
  EXPECT_EQ(Config::abCohort, fresh.abCohort);
  EXPECT_EQ(Config::progCohortIndex, fresh.progCohortIndex);
  EXPECT_EQ(Config::installTime, fresh.installTime);
  EXPECT_EQ(Config::matchTutorialActive, fresh.matchTutorialActive);
  EXPECT_EQ(Config::secondsInSeconds, fresh.secondsInSeconds);
  EXPECT_EQ(Config::notificationInterval, fresh.notificationInterval);
  EXPECT_EQ(Config::nexaEndtime, fresh.nexaEndtime);
  // The callback is checked for being empty, as two callbacks cannot be compared with each other.
  EXPECT_FALSE(Config::onCohortsAssigned);
  EXPECT_EQ(Config::isPlayerAlive, fresh.isPlayerAlive);
  EXPECT_EQ(Config::kovaRemoteConfigCohorts, fresh.kovaRemoteConfigCohorts);
}

// The auto merge tip is present in 5 but not in 1, so its bit is worth 4. Marking it on top of 1
// must store 1 + 4 = 5, keeping the tip already shown.
TEST_F(RuntimeFlags, TutorialTipsAreBitSets) {
  Config::setTutorialTip(5);
  EXPECT_TRUE(Config::DidShowTutorialTip(TutorialTipType::AutoMergeButton));
  Config::setTutorialTip(1);
  EXPECT_FALSE(Config::DidShowTutorialTip(TutorialTipType::AutoMergeButton));
  Config::MarkTutorialTipShown(TutorialTipType::AutoMergeButton);
  EXPECT_EQ(PlayerPrefs::GetInt("TutorialTip"), 5);
}

// The default cohorts and the mark that they are set go in together: a program killed
// half-way would leave some cohorts stored for a later draw to mix with.
TEST_F(RuntimeFlags, DefaultCohortsAreStoredThenAssignedInOneCommit) {
  Config::Init();
  // Read after Init, so that whatever Init commits is not counted against the assignment.
  const std::uint64_t commits = PlayerPrefs::store()->commitCount();
  Config::AssignDefaultCohorts();
  EXPECT_EQ(PlayerPrefs::store()->commitCount(), commits + 1);
  EXPECT_EQ(PlayerPrefs::GetInt("DidSetCohorts"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("CohortEnemyChase"), "DC");
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("CohortProg", -1), 0);
  EXPECT_TRUE(Config::didSetCohorts);
  EXPECT_EQ(Config::abCohort, "DC-PR-00");
}

TEST_F(RuntimeFlags, RemoteSwitchesComeFromTheCachedFetch) {
  testing_support::TempDir dir;
  std::ofstream(dir.File("p.remote.json")) << R"({"show_username_box": true, "disabled_nexa_ad_transaction": "yes"})";
  // The cache is opened before Init, because Init takes the switches from it.
  platform::services::RemoteConfigService::Open(dir.File("p.remote.json"));
  // This stored mark alone makes both the expired flag and the passed expiry date true; the cached
  // file says nothing about either.
  PlayerPrefs::SetInt("NexaExpired", 1);
  Config::Init();
  EXPECT_TRUE(Config::shallShowUsernameBox);
  EXPECT_FALSE(Config::disableNexaAdTransaction);  // not a boolean: the default
  EXPECT_TRUE(Config::didNexaExpire);
  EXPECT_TRUE(Config::nexaExpiryDatePassed);
}

}  // namespace
}  // namespace Quillon
