/*
 * Holds the process-wide state in one record and keeps the lasting part of it in PlayerPrefs, so
 * that a later launch finds it again. Init fills the record once, in an order that matters: the
 * first installed version and the progression index must be known before AssignCohorts and the
 * tutorial check use them. The derived switches are computed on each call from the record, the
 * store or the Gamification instance, and have an answer for when there is no instance.
 * AssignCohorts may also run after Init and then calls the listener again.
 */
#include "game/config/Config.h"

#include <algorithm>
#include <cstdio>

#include "game/core/Gamification.h"
#include "game/util/NetworkTimePrefetch.h"
#include "game/util/Utilities.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreTransaction.h"
#include "platform/time/Time.h"

namespace Quillon {

using platform::PlayerPrefs;


std::string Config::currentVersion() { return platform::Application::version(); }
int Config::currentVersionNum() { return Utilities::ConvertVersion(currentVersion()); }

void Config::setInitialVersion(const std::string& version) {
  state_.initialVersion = version;
  PlayerPrefs::SetString("InitialVersion", version);
}

void Config::setIsHapticFeedbackEnabled(bool on) {
  state_.isHapticFeedbackEnabled = on;
  PlayerPrefs::SetInt("HapticFeedback", on ? 1 : 0);
}

void Config::setIsSoundOn(bool on) {
  state_.isSoundOn = on;
  PlayerPrefs::SetInt("SoundOn", on ? 1 : 0);
}

void Config::setMergeTutorial(int step) {
  state_.mergeTutorial = step;
  PlayerPrefs::SetInt("MergeTutorial", step);
}

void Config::setTutorialTip(int bits) {
  state_.tutorialTip = bits;
  PlayerPrefs::SetInt("TutorialTip", bits);
}

bool Config::didShowRatingView() { return PlayerPrefs::HasKey("DidShowRatingView"); }
void Config::setDidShowRatingView(bool) { PlayerPrefs::SetInt("DidShowRatingView", 1); }
bool Config::didRequestNotification() { return PlayerPrefs::HasKey("DidRequestNotification"); }
void Config::setDidRequestNotification(bool) { PlayerPrefs::SetInt("DidRequestNotification", 1); }

// Without a live time reading liveToday stays 0 and the difference turns negative, so the clamp
// reports day 0. With 259200 seconds between the two days the result is 3.
int Config::daysSinceInstall() { return std::max(0, (liveToday - installDay) / 86400); }

void Config::ResetInterstitial() { lastInterstitialTime = platform::Time::time(); }

const std::string& Config::defaultConfigStr() {
  static const std::string document =
      R"({"features":{"preloadCharacterTemplates":false,"cleanCharacterTemplates":false}})";
  return document;
}

bool Config::isMatchActive() {
  const Gamification* game = Gamification::Instance();
  return game && game->matchStartTime() > 0;
}

bool Config::hasTicket() {
  const Gamification* game = Gamification::Instance();
  return game && game->ticket() > 0;
}

// No game instance counts as zero matches, so the request is allowed then, as it is for match
// counts 0 to 9, until the stored key exists.
bool Config::shallRequestNotification() {
  const Gamification* game = Gamification::Instance();
  const int matches = game ? game->matchCount() : 0;
  return matches >= 0 && matches <= 9 && !didRequestNotification();
}

// The day limit is inclusive: with 7 rewards, days 0 to 7 pass. Without a game instance the list
// counts as empty and only day 0 passes.
bool Config::dailyRewardsEnabled() {
  const Gamification* game = Gamification::Instance();
  const std::size_t rewards = game ? game->gameSettings().metadata.rewards.size() : 0;
  return initialVersionNum >= 1008 && daysSinceInstall() <= static_cast<int>(rewards);
}

// An autoMergeEnableLevel of 0, its default, keeps the feature off; without that test any positive
// start level would reach it.
bool Config::isAutoMergeEnabled() {
  const Gamification* game = Gamification::Instance();
  if (!game) return false;
  const int startLevel = game->playerStartLevel();
  return autoMergeEnableLevel > 0 && startLevel > 0 && startLevel >= autoMergeEnableLevel &&
         game->gameSettings().autoMergeRVAward > 0;
}

bool Config::shallShowInterstitial() {
  const Gamification* game = Gamification::Instance();
  if (!game) return false;
  return platform::Time::time() - lastInterstitialTime >= interstitialFreq &&
         static_cast<float>(game->matchCount()) >= game->gameSettings().interstitialStartMatchCount;
}

bool Config::achievementsEnabled() { return initialVersionNum >= 1008; }
// The comparison is strict: a first install of 1.0.12 (1012) gets the tutorial, one of 1.0.11 does
// not.
bool Config::shallShowTutorial() { return initialVersionNum > 1011; }
bool Config::isEasyChase() { return initialVersionNum >= 1022 && !cohorts.empty() && cohorts[0] == "EC"; }
bool Config::disableGoldMultiplierBar() { return initialVersionNum >= 1022 && cohorts.size() > 1 && cohorts[1] == "BD"; }
bool Config::slotsInitiallyRevealed() { return slotCohort == "SU"; }
bool Config::slotsRevealUnlocked() { return progCohortIndex > 1; }

void Config::BeginStartUpTimes() {
  // Init reads the live time, and the live UTC time unless the expiry is already known.
  NetworkTimePrefetch::Begin(PlayerPrefs::HasKey("NexaExpired") ? 1 : 2);
}

void Config::Init() {
  if (isInited) return;
  isInited = true;

  // The fallback applies only on the first launch; storing the result at once makes later updates
  // of the game still read the version first installed.
  setInitialVersion(PlayerPrefs::GetString("InitialVersion", currentVersion()));
  initialVersionNum = Utilities::ConvertVersion(state_.initialVersion);

  // A missing key means on, and the setter then stores that default as 1.
  setIsHapticFeedbackEnabled(!PlayerPrefs::HasKey("HapticFeedback") || PlayerPrefs::GetInt("HapticFeedback") == 1);
  setIsSoundOn(!PlayerPrefs::HasKey("SoundOn") || PlayerPrefs::GetInt("SoundOn") == 1);
  setMergeTutorial(PlayerPrefs::GetInt("MergeTutorial", 0));

  // These are read before AssignCohorts runs below, because it builds the progression index into
  // the cohort list.
  economyCohort = PlayerPrefs::GetString("ABCohort", "DD");
  slotCohort = PlayerPrefs::GetString("CohortSlot", "SL");
  progCohortIndex = PlayerPrefs::GetInt("CohortProg", 0);
  setTutorialTip(PlayerPrefs::GetInt("TutorialTip", 0));

  cohorts = {"", "", ""};
  // Installs up to 1.0.21 predate the remote draw: their cohorts are the stored ones.
  didSetCohorts = initialVersionNum <= 1021 || PlayerPrefs::HasKey("DidSetCohorts");
  // Otherwise the three entries stay empty, and cohort tests such as isEasyChase answer false,
  // until AssignCohorts is called later.
  if (didSetCohorts) AssignCohorts();

  if (shallShowTutorial()) matchTutorialActive = !PlayerPrefs::HasKey("DidCompleteTutorial");
  // Builds before the guided match let new players into regular matches without storing
  // the key: a player who has played a match is past the first one for good.
  if (matchTutorialActive && PlayerPrefs::GetInt("MatchCount", 0) > 0) {
    platform::Log::Info("a profile with matches played has no guided match to take; marked as done");
    PlayerPrefs::SetInt("DidCompleteTutorial", 1);
    matchTutorialActive = false;
  }

  Utilities::Init();

  const int live = Utilities::liveTime();
  if (live > 0) liveToday = Utilities::SecondsToMidnight(live);

  if (PlayerPrefs::HasKey("InstallTime")) {
    installTime = PlayerPrefs::GetInt("InstallTime");
    installDay = PlayerPrefs::GetInt("InstallDay");
  } else {
    // The local clock stands in when no live time is available, and the choice is final, since
    // later launches read the stored value.
    installTime = live > 0 ? live : Utilities::localTime();
    installDay = Utilities::SecondsToMidnight(installTime);
    // InstallTime is written last because its presence vouches for both keys: a launch that stops
    // between the two writes redoes them next time instead of reading a missing day.
    PlayerPrefs::SetInt("InstallDay", installDay);
    PlayerPrefs::SetInt("InstallTime", installTime);
  }

  // The key is present once the outcome is known, whichever it is, so the date counts as passed
  // and no UTC time is needed.
  if (PlayerPrefs::HasKey("NexaExpired")) {
    didNexaExpire = PlayerPrefs::GetInt("NexaExpired") == 1;
    nexaExpiryDatePassed = true;
  } else {
    nexaExpiryDatePassed = Utilities::liveTimeUTC() >= nexaEndtime;
  }

  // The launch reads these before any fetch: from the cache of the last one.
  using Remote = platform::services::RemoteConfigService;
  disableNexaAdTransaction = Remote::GetBool("disabled_nexa_ad_transaction", false);
  disableAdRevenueRepeatPrevention = Remote::GetBool("disable_ad_revenue_repeat_prevention", false);
  shallShowUsernameBox = Remote::GetBool("show_username_box", false);
}

void Config::AssignCohorts() {
  if (cohorts.size() < 3) cohorts.resize(3);
  cohorts[0] = PlayerPrefs::GetString("CohortEnemyChase", "DC");
  if (initialVersionNum > 1022) {
    cohorts[1] = "PR";
    char index[16];
    // Two digits with a leading zero: index 1 becomes "01".
    std::snprintf(index, sizeof index, "%02d", progCohortIndex);
    // Drops the fourth entry left by an earlier call, so that repeated calls do not pile up
    // indices.
    cohorts.resize(3);
    cohorts.push_back(index);
  } else {
    cohorts[1] = PlayerPrefs::GetString("CohortGoldBar", "BE");
  }
  cohorts[2] = PlayerPrefs::GetString("CohortInterstitialFreq", "HF");

  abCohort.clear();
  // Installs after 1022 give, for example, "DC-PR-01"; earlier ones have no fourth entry and give
  // "DC-BE".
  for (std::size_t i = 0; i < cohorts.size(); ++i) {
    if (i == 2) continue;  // the interstitial cohort is reported on its own
    if (!abCohort.empty()) abCohort += '-';
    abCohort += cohorts[i];
  }

  if (!didSetCohorts) {
    didSetCohorts = true;
    PlayerPrefs::SetInt("DidSetCohorts", 1);
  }
  if (PlayerPrefs::HasKey("InterstitialFreq")) interstitialFreq = PlayerPrefs::GetFloat("InterstitialFreq");

  Utilities::DevLog(std::string("Assigning Cohorts...") + (didSetCohorts ? "True" : "False"));
  Utilities::DevLog("AB Cohort : " + abCohort + "\nIS Cohort: " + cohorts[2]);
  // Called last, so the listener sees the finished cohorts, abCohort and interstitialFreq.
  if (onCohortsAssigned) onCohortsAssigned();
}

void Config::AssignDefaultCohorts() {
  platform::StoreTransaction transaction;
  PlayerPrefs::SetString("CohortEnemyChase", "DC");
  PlayerPrefs::SetString("CohortGoldBar", "BE");
  PlayerPrefs::SetString("CohortInterstitialFreq", "HF");
  PlayerPrefs::SetInt("CohortProg", 0);
  AssignCohorts();
}

bool Config::CohortEnabled(const std::string& cohort) {
  return std::find(kovaRemoteConfigCohorts.begin(), kovaRemoteConfigCohorts.end(), cohort) !=
         kovaRemoteConfigCohorts.end();
}

// The comparison with the whole mask asks for each bit of the tip: stored bits 5 contain
// AutoMergeButton (4), stored bits 1 do not.
bool Config::DidShowTutorialTip(TutorialTipType tip) {
  const int bits = static_cast<int>(tip);
  return (state_.tutorialTip & bits) == bits;
}

void Config::MarkTutorialTipShown(TutorialTipType tip) { setTutorialTip(state_.tutorialTip | static_cast<int>(tip)); }

}  // namespace Quillon
