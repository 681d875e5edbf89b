#pragma once

#include <cstdint>
#include <optional>

namespace platform::services {

struct VibrationRequest {
  std::int64_t milliseconds = 0;
  int amplitude = 0;  // 1..255 as on phones; 0 or less asks for the device's default
};

// The device's vibrator. A desktop has none, so a connected game controller rumbles
// instead when the input layer has it open; without SDL's controller support or a pad
// the request is only recorded and logged.
class Vibration {
 public:
  static void Vibrate(std::int64_t milliseconds, int amplitude);

  static std::optional<VibrationRequest> lastRequest() { return last_; }
  static int requestCount() { return count_; }
  static void Reset() {
    last_.reset();
    count_ = 0;
  }

 private:
  static inline std::optional<VibrationRequest> last_;
  static inline int count_ = 0;
};

}  // namespace platform::services
