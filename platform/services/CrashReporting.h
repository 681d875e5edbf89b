#pragma once

namespace platform::services {

// Crash reporting's one switch the game sets: whether uncaught exceptions are captured
// and reported. The desktop keeps the switch and logs it; a crash is left to the system.
class CrashReporting {
 public:
  static void SetCaptureExceptions(bool on);
  static bool captureExceptions() { return captureExceptions_; }
  static void Reset() { captureExceptions_ = false; }

 private:
  static inline bool captureExceptions_ = false;
};

}  // namespace platform::services
