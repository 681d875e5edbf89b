/*
 * Judges from the system's interface list whether a network may be there. IsReachable returns the
 * override if one is set; otherwise it fetches the list, lets HasUsableInterface walk it up to the
 * first entry that qualifies, and frees it.
 */
#include "platform/net/Reachability.h"

#include <cstdint>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/core/Log.h"

namespace platform::net {

namespace {
bool IsRoutableAddress(const sockaddr* address) {
  // An interface can be listed without an address.
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    const std::uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    const bool linkLocal = (ip & 0xFFFF0000u) == 0xA9FE0000u;  // 169.254.0.0/16
    return ip != 0 && !linkLocal;
  }
  if (address->sa_family == AF_INET6) {
    const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    return !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_UNSPECIFIED(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip);
  }
  return false;
}
}  // namespace

bool Reachability::HasUsableInterface(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // The list has an entry per address, so one interface may come up several times.
    const unsigned flags = entry->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    if (IsRoutableAddress(entry->ifa_addr)) return true;
  }
  return false;
}

bool Reachability::IsReachable() {
  if (override_) return *override_;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    Log::Warning("reachability: cannot list the network interfaces; reporting no network");
    return false;
  }
  const bool reachable = HasUsableInterface(interfaces);
  freeifaddrs(interfaces);
  return reachable;
}

}  // namespace platform::net
