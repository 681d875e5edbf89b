#pragma once

#include <optional>

struct ifaddrs;

namespace platform::net {

// Whether the internet may be reachable, as the phone engine reports it: from the
// machine's interfaces, without sending anything, so asking never blocks.
class Reachability {
 public:
  static bool IsReachable();

  // Tests and tools fix the answer; nullopt goes back to asking the system.
  static void SetOverride(std::optional<bool> reachable) { override_ = reachable; }

  // True when some interface is up and running, is not loopback, and has an IPv4 or
  // IPv6 address that is not link-local (a link-local address alone routes nowhere).
  static bool HasUsableInterface(const ifaddrs* interfaces);

 private:
  static inline std::optional<bool> override_;
};

}  // namespace platform::net
