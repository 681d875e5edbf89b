#include "game/config/Config.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace Quillon {

using platform::PlayerPrefs;

namespace {
int VersionNumber(const std::string& version) {
  // a.b.c → a * 1000 + b * 100 + c; every part after the second counts once.
  int result = 0, index = 0;
  std::size_t start = 0;
  while (start <= version.size()) {
    const std::size_t dot = std::min(version.find('.', start), version.size());
    const int part = std::atoi(version.substr(start, dot - start).c_str());
    result += index == 0 ? part * 1000 : index == 1 ? part * 100 : part;
    ++index;
    start = dot + 1;
  }
  return result;
}
}  // namespace

std::string Config::currentVersion() { return platform::Application::version(); }
int Config::currentVersionNum() { return VersionNumber(currentVersion()); }

void Config::setInitialVersion(const std::string& version) {
  initialVersion_ = version;
  PlayerPrefs::SetString("InitialVersion", version);
}

void Config::setIsHapticFeedbackEnabled(bool on) {
  isHapticFeedbackEnabled_ = on;
  PlayerPrefs::SetInt("HapticFeedback", on ? 1 : 0);
}

void Config::setIsSoundOn(bool on) {
  isSoundOn_ = on;
  PlayerPrefs::SetInt("SoundOn", on ? 1 : 0);
}

void Config::setMergeTutorial(int step) {
  mergeTutorial_ = step;
  PlayerPrefs::SetInt("MergeTutorial", step);
}

void Config::setTutorialTip(int bits) {
  tutorialTip_ = bits;
  PlayerPrefs::SetInt("TutorialTip", bits);
}

bool Config::didShowRatingView() { return PlayerPrefs::HasKey("DidShowRatingView"); }
void Config::setDidShowRatingView(bool) { PlayerPrefs::SetInt("DidShowRatingView", 1); }
bool Config::didRequestNotification() { return PlayerPrefs::HasKey("DidRequestNotification"); }
void Config::setDidRequestNotification(bool) { PlayerPrefs::SetInt("DidRequestNotification", 1); }

int Config::daysSinceInstall() { return std::max(0, (liveToday - installDay) / 86400); }

void Config::ResetInterstitial() { lastInterstitialTime = platform::Time::time(); }

const std::string& Config::defaultConfigStr() {
  static const std::string document =
      R"({"features":{"preloadCharacterTemplates":false,"cleanCharacterTemplates":false}})";
  return document;
}

bool Config::achievementsEnabled() { return initialVersionNum >= 1008; }
bool Config::shallShowTutorial() { return initialVersionNum > 1011; }
bool Config::isEasyChase() { return initialVersionNum >= 1022 && !cohorts.empty() && cohorts[0] == "EC"; }
bool Config::disableGoldMultiplierBar() { return initialVersionNum >= 1022 && cohorts.size() > 1 && cohorts[1] == "BD"; }
bool Config::slotsInitiallyRevealed() { return slotCohort == "SU"; }
bool Config::slotsRevealUnlocked() { return progCohortIndex > 1; }

bool Config::CohortEnabled(const std::string& cohort) {
  return std::find(kovaRemoteConfigCohorts.begin(), kovaRemoteConfigCohorts.end(), cohort) !=
         kovaRemoteConfigCohorts.end();
}

bool Config::DidShowTutorialTip(TutorialTipType tip) {
  const int bits = static_cast<int>(tip);
  return (tutorialTip_ & bits) == bits;
}

void Config::MarkTutorialTipShown(TutorialTipType tip) { setTutorialTip(tutorialTip_ | static_cast<int>(tip)); }

void Config::Reset() {
  isInited = false;
  initialVersion_.clear();
  initialVersionNum = 0;
  isHapticFeedbackEnabled_ = true;
  isSoundOn_ = true;
  mergeTutorial_ = 0;
  tutorialTip_ = 0;
  isPlayerAlive = false;
  isPointerDown = false;
  matchTutorialActive = false;
  installTime = 0;
  installDay = 0;
  liveToday = 0;
  lastInterstitialTime = 0;
  interstitialFreq = 0;
  shallWaitForinterstitial = false;
  shallShowRatingView = false;
  isTestMode = false;
  autoMergeEnableLevel = 0;
  disableAdRevenueRepeatPrevention = false;
  disableNexaAdTransaction = false;
  shallShowUsernameBox = false;
  kovaRemoteConfigReady = false;
  plenRemoteConfigReady = false;
  kovaRemoteConfigCohorts.clear();
  didSetCohorts = false;
  cohorts = {"", "", ""};
  abCohort.clear();
  economyCohort = "DD";
  slotCohort = "SL";
  progCohortIndex = 0;
  defaultConfig = DefaultConfig{};
  nexaExpiryDatePassed = false;
  didNexaExpire = false;
}

}  // namespace Quillon
