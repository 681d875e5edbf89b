#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// The analytics service as the game reaches it: design events, progression events
// and custom dimensions. The stand-in keeps what it received (for tests and the
// developer log) and writes it to the service log.
class AnalyticsService {
 public:
  enum class ProgressionStatus { Start, Complete, Fail };

  struct Event {
    std::string kind;  // "design", "progression", "dimension"
    std::string name;
    std::optional<float> value;
  };

  static void DesignEvent(const std::string& name);
  static void DesignEvent(const std::string& name, float value);
  static void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                               const std::string& progression02 = "", const std::string& progression03 = "");
  static void SetCustomDimension(int index, const std::string& value);
  static void SetBuild(const std::string& build);

  static const std::vector<Event>& received() { return received_; }
  static void Reset() { received_.clear(); }

 private:
  static void Keep(Event event);
  static inline std::vector<Event> received_;
};

}  // namespace platform::services
