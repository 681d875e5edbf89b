#pragma once

#include <cstdint>
#include <optional>

namespace platform::services {

struct VibrationRequest {
  std::int64_t milliseconds = 0;
  int amplitude = 0;  // 1..255 as on phones; 0 or less asks for the device's default
};

namespace detail {
struct VibrationState {
  std::optional<VibrationRequest> last;
  int count = 0;
};
}  // namespace detail

// The device's vibrator. A desktop has none, so a connected game controller rumbles
// instead when the input layer has it open; without SDL's controller support or a pad
// the request is only recorded and logged.
class Vibration {
 public:
  static void Vibrate(std::int64_t milliseconds, int amplitude);

  static std::optional<VibrationRequest> lastRequest() { return state_.last; }
  static int requestCount() { return state_.count; }
  static void Reset() { state_ = detail::VibrationState{}; }

 private:
  static inline detail::VibrationState state_;
};

}  // namespace platform::services
