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

// One SNTP exchange: a 48-byte client request, one reply. A reply counts only when it
// comes from the queried address, holds at least 48 bytes, is in server mode and
// carries a transmit time; anything else is a failure, logged as a warning.
class NtpClient {
 public:
  static constexpr std::size_t kPacketSize = 48;
  static constexpr std::chrono::milliseconds kDefaultTimeout{1000};

  using Packet = std::array<std::uint8_t, kPacketSize>;

  // All zero but the first byte: no leap indicator, version 3, client mode.
  static Packet MakeRequest();
  // Checks a reply's size, mode and transmit time and reads the time.
  static NtpResult ReadReply(std::span<const std::uint8_t> reply);
  // Blocks for name resolution and then up to timeout for the reply. An empty host or
  // a port outside 1..65535 means no server is configured: no query, a failure.
  static NtpResult Query(const std::string& host, int port, std::chrono::milliseconds timeout = kDefaultTimeout);
};

}  // namespace platform::net
