#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/config/DefaultConfig.h"

namespace Quillon {

// Which tutorial tips have been shown, as bits.
enum class TutorialTipType { None = 1, AutoMergeButton = 4 };

// Every value Config holds, with its default: a fresh record is a freshly started
// process, which is what Config::Reset() makes.
struct ConfigState {
  bool isInited = false;
  std::string initialVersion;
  int initialVersionNum = 0;

  bool isHapticFeedbackEnabled = true;
  bool isSoundOn = true;
  int mergeTutorial = 0;
  int tutorialTip = 0;

  bool isPlayerAlive = false;
  bool isPointerDown = false;
  bool matchTutorialActive = false;

  int installTime = 0;
  int installDay = 0;
  int liveToday = 0;

  float lastInterstitialTime = 0;
  float interstitialFreq = 0;
  bool shallWaitForinterstitial = false;

  bool shallShowRatingView = false;
  int secondsInSeconds = 86400;
  int notificationInterval = 24;
  bool isTestMode = false;  // development switch; nothing in the game sets it

  int autoMergeEnableLevel = 0;
  bool disableAdRevenueRepeatPrevention = false;
  bool disableNexaAdTransaction = false;
  bool shallShowUsernameBox = false;
  bool kovaRemoteConfigReady = false;
  bool plenRemoteConfigReady = false;
  std::vector<std::string> kovaRemoteConfigCohorts;

  bool didSetCohorts = false;
  std::vector<std::string> cohorts = {"", "", ""};
  std::string abCohort;
  std::string economyCohort = "DD";
  std::string slotCohort = "SL";
  int progCohortIndex = 0;

  DefaultConfig defaultConfig;

  int nexaEndtime = 1752537600;  // 2025-07-15 00:00 UTC
  bool nexaExpiryDatePassed = false;
  bool didNexaExpire = false;

  std::function<void()> onCohortsAssigned;
};

// The process-wide switches of the game: the first installed version (many rules
// depend on it), the install day, the player's settings, the A/B cohorts, the
// interstitial timing, facts of the running match and remote switches. They live for
// the process, across scene reloads, in one ConfigState; Reset() starts it fresh.
//
// The fields keep the names the game code reads (Config::isPlayerAlive, ...) as
// references bound to the record's members. Being constant expressions they are bound
// at compile time, so they are valid before any initialiser runs and never rebound.
struct Config {
 private:
  static inline ConfigState state_;

 public:
  static constexpr bool& isInited = state_.isInited;

  // Versions: a.b.c reads as a * 1000 + b * 100 + c.
  static const std::string& initialVersion() { return state_.initialVersion; }
  static void setInitialVersion(const std::string& version);  // always stored
  static constexpr int& initialVersionNum = state_.initialVersionNum;
  static int currentVersionNum();
  static std::string currentVersion();

  // Player settings, stored as 1/0 by their setters.
  static bool isHapticFeedbackEnabled() { return state_.isHapticFeedbackEnabled; }
  static void setIsHapticFeedbackEnabled(bool on);
  static bool isSoundOn() { return state_.isSoundOn; }
  static void setIsSoundOn(bool on);
  static int mergeTutorial() { return state_.mergeTutorial; }
  static void setMergeTutorial(int step);
  static int tutorialTip() { return state_.tutorialTip; }
  static void setTutorialTip(int bits);

  // Flags whose stored key's presence is the value.
  static bool didShowRatingView();
  static void setDidShowRatingView(bool value);  // writes 1 whatever the value
  static bool didRequestNotification();
  static void setDidRequestNotification(bool value);

  // The running match.
  static constexpr bool& isPlayerAlive = state_.isPlayerAlive;
  static constexpr bool& isPointerDown = state_.isPointerDown;
  static constexpr bool& matchTutorialActive = state_.matchTutorialActive;
  static bool isMatchActive();

  // Install time and today, in seconds since 1970 on the local clock.
  static constexpr int& installTime = state_.installTime;
  static constexpr int& installDay = state_.installDay;
  static constexpr int& liveToday = state_.liveToday;
  static int daysSinceInstall();

  // Interstitials.
  static constexpr float& lastInterstitialTime = state_.lastInterstitialTime;
  static constexpr float& interstitialFreq = state_.interstitialFreq;
  static constexpr bool& shallWaitForinterstitial = state_.shallWaitForinterstitial;
  static void ResetInterstitial();

  static constexpr bool& shallShowRatingView = state_.shallShowRatingView;
  static constexpr int& secondsInSeconds = state_.secondsInSeconds;
  static constexpr int& notificationInterval = state_.notificationInterval;
  static constexpr bool& isTestMode = state_.isTestMode;

  // Remote switches.
  static constexpr int& autoMergeEnableLevel = state_.autoMergeEnableLevel;
  static constexpr bool& disableAdRevenueRepeatPrevention = state_.disableAdRevenueRepeatPrevention;
  static constexpr bool& disableNexaAdTransaction = state_.disableNexaAdTransaction;
  static constexpr bool& shallShowUsernameBox = state_.shallShowUsernameBox;
  static constexpr bool& kovaRemoteConfigReady = state_.kovaRemoteConfigReady;
  static constexpr bool& plenRemoteConfigReady = state_.plenRemoteConfigReady;
  static constexpr std::vector<std::string>& kovaRemoteConfigCohorts = state_.kovaRemoteConfigCohorts;

  // Cohorts.
  static constexpr bool& didSetCohorts = state_.didSetCohorts;
  static constexpr std::vector<std::string>& cohorts = state_.cohorts;
  static constexpr std::string& abCohort = state_.abCohort;
  static constexpr std::string& economyCohort = state_.economyCohort;
  static constexpr std::string& slotCohort = state_.slotCohort;
  static constexpr int& progCohortIndex = state_.progCohortIndex;

  // Feature switches (remote, or the built-in document).
  static constexpr DefaultConfig& defaultConfig = state_.defaultConfig;
  static const std::string& defaultConfigStr();

  // The attribution service's end date.
  static constexpr int& nexaEndtime = state_.nexaEndtime;
  static constexpr bool& nexaExpiryDatePassed = state_.nexaExpiryDatePassed;
  static constexpr bool& didNexaExpire = state_.didNexaExpire;

  // Derived switches.
  static bool achievementsEnabled();
  static bool dailyRewardsEnabled();
  static bool shallShowTutorial();
  // Begins, on a worker thread, the network time readings Init will ask for, so that a
  // window can show its splash meanwhile; the profile must be open.
  static void BeginStartUpTimes();
  static bool isEasyChase();
  static bool disableGoldMultiplierBar();
  static bool slotsInitiallyRevealed();
  static bool slotsRevealUnlocked();
  static bool hasTicket();
  static bool isTicketEnabled() { return hasTicket(); }
  static bool isAutoMergeEnabled();
  static bool shallShowInterstitial();
  static bool shallRequestNotification();

  static void Init();
  static void AssignCohorts();
  static void AssignDefaultCohorts();
  static bool CohortEnabled(const std::string& cohort);
  static bool DidShowTutorialTip(TutorialTipType tip);
  static void MarkTutorialTipShown(TutorialTipType tip);

  // The analytics service updates its dimensions when cohorts are assigned.
  static constexpr std::function<void()>& onCohortsAssigned = state_.onCohortsAssigned;

  static void Reset() { state_ = ConfigState{}; }
};

}  // namespace Quillon
