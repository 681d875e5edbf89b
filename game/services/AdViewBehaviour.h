#pragma once

#include <map>
#include <string>

namespace Quillon {

// The advertising counters, a cache in front of the profile: a value is read from the
// store once and written back at once on every change. One instance lives with the
// service start-up; the advertising reaches it through Current().
class AdViewBehaviour {
 public:
  static constexpr const char* kRvRequestCount = "AdRvRequestCount";
  static constexpr const char* kRvWatchCount = "AdRvWatchCount";
  static constexpr const char* kIsRequestCount = "AdIsRequestCount";
  static constexpr const char* kIsWatchCount = "AdIsWatchCount";

  AdViewBehaviour();
  ~AdViewBehaviour();
  AdViewBehaviour(const AdViewBehaviour&) = delete;
  AdViewBehaviour& operator=(const AdViewBehaviour&) = delete;

  // The one made last, while it lives.
  static AdViewBehaviour* Current() { return current_; }

  // The cached value; the first read takes the stored one, or 0, which is then stored.
  int GetValue(const std::string& key);
  void SetValue(const std::string& key, int value);
  // Adds one, stopping at the largest count an int holds.
  void Increment(const std::string& key);

  int rvRequestCount() { return GetValue(kRvRequestCount); }
  void setRvRequestCount(int value) { SetValue(kRvRequestCount, value); }
  int rvWatchCount() { return GetValue(kRvWatchCount); }
  void setRvWatchCount(int value) { SetValue(kRvWatchCount, value); }
  int isRequestCount() { return GetValue(kIsRequestCount); }
  void setIsRequestCount(int value) { SetValue(kIsRequestCount, value); }
  int isWatchCount() { return GetValue(kIsWatchCount); }
  void setIsWatchCount(int value) { SetValue(kIsWatchCount, value); }

  std::map<std::string, int> countLib;

 private:
  static inline AdViewBehaviour* current_ = nullptr;
  AdViewBehaviour* previous_ = nullptr;
};

}  // namespace Quillon
