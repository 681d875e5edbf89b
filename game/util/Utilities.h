#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/util/HapticFeedback.h"
#include "platform/time/DeviceClock.h"

namespace platform::services {
class CallbackParameters;
}

namespace Quillon {

// What Utilities keeps between calls, with its defaults.
struct UtilitiesState {
  std::string devLog;
  bool isInited = false;
};

// Helpers used all over the game: short number texts, version numbers, the device
// clock and network time, the user identifier, the rating prompt, vibration, and the
// developer log. Process-wide, in one UtilitiesState; Reset() starts it afresh.
struct Utilities {
 private:
  static inline UtilitiesState state_;

 public:
  // Accumulated diagnostic lines, shown by the developer log view.
  static constexpr std::string& devLog = state_.devLog;
  static constexpr bool& isInited = state_.isInited;

  static constexpr std::array<std::string_view, 15> shortNumberToThousandsSuffixes = {
      "", "K", "M", "B", "T", "Q", "AA", "S", "Sp", "O", "N", "D", "U", "Du", "Tr"};
  static constexpr std::array<std::string_view, 22> shortNumberSuffixes = {
      "", "K", "M", "B", "T", "Q", "AA", "S", "Sp", "O", "N", "D", "U", "Du", "Tr",
      "Zt", "Md", "n", "d", "q", "s", "o"};

  static void Init();
  static void Reset() { state_ = UtilitiesState{}; }

  // At most four digits and a suffix; coefficient counts the thousands the number is
  // already expressed in (gold held in thousands passes 1).
  static std::string ShortenNumberToThousands(std::int64_t num, int coefficient = 0);
  // The same with up to two digits of the cut-off part after a comma.
  static std::string ShortenNumber(std::int64_t num, int coefficient = 0);
  // "a.b.c" as a * 1000 + b * 100 + c (and every further part added as it is).
  static int ConvertVersion(const std::string& version);

  // Device clock.
  static int TimeInSeconds();  // local time of day, rounded to the second
  static int localTime();      // local wall clock in seconds since 1970

  // Network time. Each call makes a new query to the configured server (settings
  // ntp.host, ntp.port, ntp.receiveTimeoutMs) and blocks for it; 0 on any failure.
  static double NtpTime();
  // The configured time server and how long a query waits for its reply.
  static std::string NtpHost();
  static int NtpPort();
  static std::chrono::milliseconds NtpReceiveTimeout();
  static double NtpTime(const std::string& host, int port);
  static int liveTime();     // network time on the local wall clock, seconds since 1970
  static int liveTimeUTC();  // network time in seconds since 1970 UTC
  // The two readings above from one NtpTime() value, so a tool can show all three
  // from a single query.
  static int LiveTimeFromNtp(double ntpMilliseconds);
  static int LiveTimeUTCFromNtp(double ntpMilliseconds);
  static int LiveToday() { return 0; }

  static platform::CalendarTime SecondsToDate(int seconds);
  static platform::CalendarTime SecondsToLocalDate(int seconds);
  static int SecondsToMidnight(int seconds);

  // 16 characters: time since 2023, local milliseconds, platform code, random part.
  static std::string GenerateUserID();
  // The same, written over `into`.
  static void GenerateUserID(std::string& into);

  static void ShowRatingView();
  static void Haptic(ImpactFeedback feedback);
  static void Haptic(NotificationFeedback feedback);
  static void Vibrate(std::int64_t duration, int amplitude);

  // point turned about the vertical axis through center by angle degrees.
  static glm::vec3 RotateAroundPoint(const glm::vec3& point, const glm::vec3& center, float angle);

  static float possibility();
  static bool fiftyPercent();
  static bool isConnectedToInternet();
  static bool shallFitBanner();
  static bool isPad() { return false; }
  static bool iosSmallPhone() { return false; }

  static void DevLog(const std::string& message);

  // The player's cohorts as callback parameters of an attribution event ("cohort_01", ...),
  // once cohorts are set; the interstitial cohort carries its interval ("HF-90").
  static void AddCohorts(platform::services::CallbackParameters& parameters);

  // Integer lists in the store: decimal texts joined by "," ("" is the empty list).
  // A stored element that is not a number makes the whole key read as fallback, with
  // a log line, so a damaged value never takes the game down.
  static void SerializeAndSaveInt(const std::string& key, const std::vector<int>& data);
  static std::vector<int> DeserializeInt(const std::string& key, const std::vector<int>& fallback = {});
  static std::string JoinInts(const std::vector<int>& data);
  static std::optional<std::vector<int>> ParseInts(std::string_view text);
  // 64-bit counts as their decimal text; an unreadable text reads as fallback, logged.
  static void SaveInt64(const std::string& key, std::int64_t value);
  static std::int64_t DeserializeInt64(const std::string& key, std::int64_t fallback = 0);
  // Float lists as the JSON text of the list.
  static void SerializeAndSaveFloat(const std::string& key, const std::vector<float>& data);
  static std::vector<float> DeserializeFloat(const std::string& key, const std::vector<float>& fallback = {});
};

}  // namespace Quillon
