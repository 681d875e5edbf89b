/*
 * Checks how Reachability judges network interfaces, without depending on those of the machine
 * that runs the test. InterfaceList builds the same linked list of ifaddrs nodes that the system
 * call would return, and HasUsableInterface walks it from its head. The second test covers the
 * override, which is shared by the whole process and so has to be cleared again.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/net/Reachability.h"

namespace platform::net {
namespace {

// An interface needs both flags: IFF_UP says it is switched on, and IFF_RUNNING that it is ready
// to carry traffic.
constexpr unsigned kUpRunning = IFF_UP | IFF_RUNNING;

// A list of interfaces as getifaddrs hands it out, built from (flags, address) pairs;
// an empty address stands for an entry without one (a link-layer entry).
class InterfaceList {
 public:
  using Entries = std::vector<std::pair<unsigned, std::string>>;

  explicit InterfaceList(const Entries& entries) {
    for (const auto& [flags, address] : entries) Add(flags, address);
    // Linked only after the last Add, because a growing vector may move its nodes and leave
    // earlier pointers dangling. Writing i + 1 < size() also holds for an empty list, where size()
    // - 1 would wrap around. The last node keeps its null ifa_next.
    for (std::size_t i = 0; i + 1 < nodes_.size(); ++i) nodes_[i].ifa_next = &nodes_[i + 1];
  }
  InterfaceList(const InterfaceList&) = delete;  // the nodes point into each other
  InterfaceList& operator=(const InterfaceList&) = delete;
  // An empty list is a null pointer, the same value that ends a longer one.
  const ifaddrs* head() const { return nodes_.empty() ? nullptr : &nodes_.front(); }

 private:
  void Add(unsigned flags, const std::string& address) {
    ifaddrs node{};
    node.ifa_flags = flags;
    // The new storage is zeroed, and the deque does not move it when later ones are added, so
    // ifa_addr stays valid.
    sockaddr_storage& storage = addresses_.emplace_back();
    // A colon occurs in IPv6 text but not in dotted IPv4 text, so it is enough to choose the
    // family.
    if (address.find(':') != std::string::npos) {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
      v6->sin6_family = AF_INET6;
      inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr);
      node.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
    } else if (!address.empty()) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
      v4->sin_family = AF_INET;
      inet_pton(AF_INET, address.c_str(), &v4->sin_addr);
      node.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
    }
    nodes_.push_back(node);
  }

  std::deque<sockaddr_storage> addresses_;  // stable addresses for the nodes
  std::vector<ifaddrs> nodes_;
};

TEST(Reachability, OnlyAnUpRunningNonLoopbackInterfaceWithARoutableAddressCounts) {
  struct Case {
    const char* what;
    InterfaceList::Entries interfaces;
    bool reachable;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, false},
      {"loopback only", {{kUpRunning | IFF_LOOPBACK, "127.0.0.1"}, {kUpRunning | IFF_LOOPBACK, "::1"}}, false},
      {"wired IPv4", {{kUpRunning, "192.168.1.20"}}, true},
      {"global IPv6", {{kUpRunning, "2001:db8::5"}}, true},
      {"up but not running (no carrier)", {{IFF_UP, "192.168.1.20"}}, false},
      {"down", {{IFF_RUNNING, "192.168.1.20"}}, false},
      {"no address", {{kUpRunning, ""}}, false},
      {"link-local only", {{kUpRunning, "fe80::1"}, {kUpRunning, "169.254.7.7"}}, false},
      {"a usable one after others", {{kUpRunning | IFF_LOOPBACK, "127.0.0.1"}, {kUpRunning, ""}, {kUpRunning, "10.0.0.3"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InterfaceList interfaces(c.interfaces);
    EXPECT_EQ(Reachability::HasUsableInterface(interfaces.head()), c.reachable);
  }
}

TEST(Reachability, OverrideWinsUntilCleared) {
  // Both values are tried, so at least one of them differs from the machine's real state and must
  // come from the override.
  Reachability::SetOverride(false);
  EXPECT_FALSE(Reachability::IsReachable());
  Reachability::SetOverride(true);
  EXPECT_TRUE(Reachability::IsReachable());
  // The override is static and would otherwise decide the answer for later tests in this process.
  Reachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace platform::net
