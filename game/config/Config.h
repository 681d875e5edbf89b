#pragma once

#include <string>
#include <vector>

namespace Quillon {

// The process-wide switches of the game: player settings, cohorts, development
// switches. Static state that lives for the process; Reset() starts it fresh.
struct Config {
  static inline bool isInited = false;

  // Player settings (stored as 1/0 ints by their setters).
  static bool isSoundOn() { return isSoundOn_; }
  static void setIsSoundOn(bool on);
  static bool isHapticFeedbackEnabled() { return isHapticFeedbackEnabled_; }
  static void setIsHapticFeedbackEnabled(bool on);

  // The rating prompt: due, and shown once for good (the key's presence is the flag).
  static inline bool shallShowRatingView = false;
  static bool didShowRatingView();
  static void setDidShowRatingView(bool value);

  // Development switch; nothing in the game sets it.
  static inline bool isTestMode = false;

  // Cohorts.
  static inline bool didSetCohorts = false;
  static inline std::vector<std::string> cohorts = {"", "", ""};
  static inline std::string abCohort;
  static inline float interstitialFreq = 0;

  static void Reset();

 private:
  static inline bool isSoundOn_ = true;
  static inline bool isHapticFeedbackEnabled_ = true;
};

}  // namespace Quillon
