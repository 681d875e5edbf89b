#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::net {

struct NtpResult {
  bool ok = false;
  std::uint64_t milliseconds = 0;  // since 1900-01-01 00:00 UTC, from the transmit timestamp
  std::string error;               // why the query does not count
};

namespace ntp_detail {
constexpr std::int64_t DaysFrom1900(int year) {
  std::int64_t days = 0;
  for (int y = 1900; y < year; ++y) days += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
  return days;
}
// The year in __DATE__ ("Mmm dd yyyy").
constexpr int YearOf(const char* date) {
  return (date[7] - '0') * 1000 + (date[8] - '0') * 100 + (date[9] - '0') * 10 + (date[10] - '0');
}
}  // namespace ntp_detail

// One SNTP exchange: a 48-byte client request carrying a random transmit timestamp, one
// reply, checked as a client should before it trusts a server (see CheckReply). Any
// failure gives ok == false and 0, logged as a warning.
class NtpClient {
 public:
  static constexpr std::size_t kPacketSize = 48;
  // Room for extension fields and a key's digest; a longer datagram is not a reply.
  static constexpr std::size_t kMaxReplySize = 512;
  static constexpr std::chrono::milliseconds kDefaultTimeout{1000};
  // The bounds a configured timeout is clamped to: the game waits on its main thread.
  static constexpr std::chrono::milliseconds kShortestTimeout{100};
  static constexpr std::chrono::milliseconds kLongestTimeout{5000};

  // Readings outside these are a server's error or a forgery, not the time: nothing
  // can be earlier than this program, and a build more than five years old is past
  // its life (which also keeps the ambiguous far-future readings out).
  static constexpr int kBuildYear = ntp_detail::YearOf(__DATE__);
  static constexpr std::uint64_t kEarliestPlausibleSeconds = ntp_detail::DaysFrom1900(2025) * 86400;
  static constexpr std::uint64_t kLatestPlausibleSeconds = ntp_detail::DaysFrom1900(kBuildYear + 6) * 86400;

  using Packet = std::array<std::uint8_t, kPacketSize>;

  // No leap indicator, version 3, client mode; the transmit timestamp is the nonce the
  // server must send back as the originate timestamp. The rest is zero.
  static Packet MakeRequest(std::uint64_t transmitTimestamp);

  // A reply counts only when it holds 48 to kMaxReplySize bytes, is in server mode (4)
  // of version 1 to 4, from a synchronised server (leap indicator not 3, stratum 1 to
  // 15; stratum 0 is a kiss-o'-death), echoes requestTransmit as its originate
  // timestamp, and carries a non-zero, plausible transmit time. Seconds with the top
  // bit clear are read in the era that starts in 2036, as SNTP clients do.
  static NtpResult CheckReply(std::span<const std::uint8_t> reply, std::uint64_t requestTransmit);

  // Blocks for name resolution and then up to timeout for the reply. An empty host or
  // a port outside 1..65535 means no server is configured: no query, a failure.
  static NtpResult Query(const std::string& host, int port, std::chrono::milliseconds timeout = kDefaultTimeout);
  // The same query without a word to the log, so that any thread may ask; Report then
  // logs its outcome as Query does, on the thread that owns the log.
  static NtpResult Ask(const std::string& host, int port, std::chrono::milliseconds timeout = kDefaultTimeout);
  static void Report(const NtpResult& result, const std::string& host, int port);
};

}  // namespace platform::net
