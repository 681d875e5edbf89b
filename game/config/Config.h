#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/config/DefaultConfig.h"

namespace Quillon {

// Which tutorial tips have been shown, as bits.
enum class TutorialTipType { None = 1, AutoMergeButton = 4 };

// The process-wide switches of the game: the first installed version (many rules
// depend on it), the install day, the player's settings, the A/B cohorts, the
// interstitial timing, facts of the running match and remote switches. Static state
// that lives for the process, across scene reloads; Reset() starts it fresh.
struct Config {
  static inline bool isInited = false;

  // Versions: a.b.c reads as a * 1000 + b * 100 + c.
  static const std::string& initialVersion() { return initialVersion_; }
  static void setInitialVersion(const std::string& version);  // always stored
  static inline int initialVersionNum = 0;
  static int currentVersionNum();
  static std::string currentVersion();

  // Player settings, stored as 1/0 by their setters.
  static bool isHapticFeedbackEnabled() { return isHapticFeedbackEnabled_; }
  static void setIsHapticFeedbackEnabled(bool on);
  static bool isSoundOn() { return isSoundOn_; }
  static void setIsSoundOn(bool on);
  static int mergeTutorial() { return mergeTutorial_; }
  static void setMergeTutorial(int step);
  static int tutorialTip() { return tutorialTip_; }
  static void setTutorialTip(int bits);

  // Flags whose stored key's presence is the value.
  static bool didShowRatingView();
  static void setDidShowRatingView(bool value);  // writes 1 whatever the value
  static bool didRequestNotification();
  static void setDidRequestNotification(bool value);

  // The running match.
  static inline bool isPlayerAlive = false;
  static inline bool isPointerDown = false;
  static inline bool matchTutorialActive = false;
  static bool isMatchActive();

  // Install time and today, in seconds since 1970 on the local clock.
  static inline int installTime = 0;
  static inline int installDay = 0;
  static inline int liveToday = 0;
  static int daysSinceInstall();

  // Interstitials.
  static inline float lastInterstitialTime = 0;
  static inline float interstitialFreq = 0;
  static inline bool shallWaitForinterstitial = false;
  static void ResetInterstitial();

  static inline bool shallShowRatingView = false;
  static inline int secondsInSeconds = 86400;
  static inline int notificationInterval = 24;
  static inline bool isTestMode = false;  // development switch; nothing in the game sets it

  // Remote switches.
  static inline int autoMergeEnableLevel = 0;
  static inline bool disableAdRevenueRepeatPrevention = false;
  static inline bool disableNexaAdTransaction = false;
  static inline bool shallShowUsernameBox = false;
  static inline bool kovaRemoteConfigReady = false;
  static inline bool plenRemoteConfigReady = false;
  static inline std::vector<std::string> kovaRemoteConfigCohorts;

  // Cohorts.
  static inline bool didSetCohorts = false;
  static inline std::vector<std::string> cohorts = {"", "", ""};
  static inline std::string abCohort;
  static inline std::string economyCohort = "DD";
  static inline std::string slotCohort = "SL";
  static inline int progCohortIndex = 0;

  // Feature switches (remote, or the built-in document).
  static inline DefaultConfig defaultConfig;
  static const std::string& defaultConfigStr();

  // The attribution service's end date.
  static inline int nexaEndtime = 1752537600;  // 2025-07-15 00:00 UTC
  static inline bool nexaExpiryDatePassed = false;
  static inline bool didNexaExpire = false;

  // Derived switches.
  static bool achievementsEnabled();
  static bool dailyRewardsEnabled();
  static bool shallShowTutorial();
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
  static inline std::function<void()> onCohortsAssigned;

  static void Reset();

 private:
  static inline std::string initialVersion_;
  static inline bool isHapticFeedbackEnabled_ = true;
  static inline bool isSoundOn_ = true;
  static inline int mergeTutorial_ = 0;
  static inline int tutorialTip_ = 0;
};

}  // namespace Quillon
