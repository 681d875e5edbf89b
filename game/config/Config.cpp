#include "game/config/Config.h"

namespace Quillon {

namespace {
// Until the profile store is wired in, the flag lives in memory.
bool didShowRatingViewFlag = false;
}  // namespace

void Config::setIsSoundOn(bool on) { isSoundOn_ = on; }
void Config::setIsHapticFeedbackEnabled(bool on) { isHapticFeedbackEnabled_ = on; }
bool Config::didShowRatingView() { return didShowRatingViewFlag; }
void Config::setDidShowRatingView(bool) { didShowRatingViewFlag = true; }

void Config::Reset() {
  isInited = false;
  isSoundOn_ = true;
  isHapticFeedbackEnabled_ = true;
  shallShowRatingView = false;
  didShowRatingViewFlag = false;
  isTestMode = false;
  didSetCohorts = false;
  cohorts = {"", "", ""};
  abCohort.clear();
  interstitialFreq = 0;
}

}  // namespace Quillon
