#pragma once

#include <string>
#include <vector>

#include "platform/net/SocketAddress.h"

namespace platform::net {

struct Resolution {
  std::vector<SocketAddress> addresses;  // in the resolver's order of preference
  std::string error;                     // why there are none
  bool ok() const { return !addresses.empty(); }
};

// Host name resolution for UDP services. Blocks while the system resolver works.
class Resolver {
 public:
  static Resolution ResolveUdp(const std::string& host, int port);
};

}  // namespace platform::net
