#include <chrono>
#include <cmath>
#include <optional>

#include "game/util/NetworkTimePrefetch.h"
#include "game/util/Utilities.h"
#include "platform/core/Settings.h"
#include "platform/net/NtpClient.h"

namespace Quillon {

namespace {
constexpr std::int64_t kSecondsFrom1900To1970 = 2208988800;
constexpr int kSecondsPerDay = 86400;
constexpr int kDefaultNtpPort = 123;

int UtcOffsetAt(std::int64_t utcSeconds) {
  const platform::DeviceClock::TimePoint at{std::chrono::seconds(utcSeconds)};
  return platform::DeviceClock::Current().UtcOffsetSeconds(at);
}

// Whole seconds since 1970 UTC of a network reading; none for a failed query. The
// reading passes through single precision, so it moves in 256-second steps today:
// enough for days and midnights, which is all it is used for.
std::optional<std::int64_t> NetworkSecondsSince1970(double ntpMilliseconds) {
  // Beyond any NTP era; also keeps the narrowing below defined.
  constexpr double kLargestReading = 1e15;
  if (!(ntpMilliseconds > 0.0 && ntpMilliseconds < kLargestReading)) return std::nullopt;
  const float secondsSince1900 = std::nearbyint(static_cast<float>(ntpMilliseconds) / 1000.0f);
  if (!(secondsSince1900 > 0.0f)) return std::nullopt;
  return static_cast<std::int64_t>(secondsSince1900) - kSecondsFrom1900To1970;
}
}  // namespace

int Utilities::TimeInSeconds() {
  const platform::CalendarTime now = platform::DeviceClock::LocalNow();
  const double seconds = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.millisecond / 1000.0;
  return static_cast<int>(std::nearbyint(seconds));
}

int Utilities::localTime() { return static_cast<int>(platform::DeviceClock::LocalSeconds()); }

// The game may wait for the reply on its main thread: a setting may shorten the wait or
// lengthen it to a few seconds, never freeze the game.
std::chrono::milliseconds Utilities::NtpReceiveTimeout() {
  using platform::net::NtpClient;
  return std::chrono::milliseconds(platform::Settings::GetClampedInt(
      "ntp.receiveTimeoutMs", static_cast<int>(NtpClient::kDefaultTimeout.count()),
      static_cast<int>(NtpClient::kShortestTimeout.count()), static_cast<int>(NtpClient::kLongestTimeout.count())));
}

std::string Utilities::NtpHost() { return platform::Settings::GetString("ntp.host", ""); }
int Utilities::NtpPort() { return platform::Settings::GetInt("ntp.port", kDefaultNtpPort, 1, 65535); }

double Utilities::NtpTime() {
  // A reading begun at launch, if one is left, is this call's.
  if (const std::optional<double> begun = NetworkTimePrefetch::Take()) return *begun;
  return NtpTime(NtpHost(), NtpPort());
}

double Utilities::NtpTime(const std::string& host, int port) {
  const platform::net::NtpResult result = platform::net::NtpClient::Query(host, port, NtpReceiveTimeout());
  return result.ok ? static_cast<double>(result.milliseconds) : 0.0;
}

int Utilities::LiveTimeUTCFromNtp(double ntpMilliseconds) {
  const auto utc = NetworkSecondsSince1970(ntpMilliseconds);
  return utc ? static_cast<int>(*utc) : 0;
}

int Utilities::LiveTimeFromNtp(double ntpMilliseconds) {
  const auto utc = NetworkSecondsSince1970(ntpMilliseconds);
  return utc ? static_cast<int>(*utc + UtcOffsetAt(*utc)) : 0;
}

int Utilities::liveTime() { return LiveTimeFromNtp(NtpTime()); }

int Utilities::liveTimeUTC() { return LiveTimeUTCFromNtp(NtpTime()); }

platform::CalendarTime Utilities::SecondsToDate(int seconds) { return platform::DeviceClock::ToCalendar(seconds); }

platform::CalendarTime Utilities::SecondsToLocalDate(int seconds) {
  return platform::DeviceClock::ToCalendar(std::int64_t{seconds} + UtcOffsetAt(seconds));
}

int Utilities::SecondsToMidnight(int seconds) {
  // Floor division: a moment before 1970 belongs to the day that began before it.
  const std::int64_t s = seconds;
  const std::int64_t day = (s >= 0 ? s : s - (kSecondsPerDay - 1)) / kSecondsPerDay;
  return static_cast<int>(day * kSecondsPerDay);
}

}  // namespace Quillon
