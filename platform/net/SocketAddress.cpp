/*
 * Keeps its own copy of a system socket address, in storage that fits either family, and reads
 * port, text and equality from it by family. A length of zero marks an object without an address.
 */
#include "platform/net/SocketAddress.h"

#include <algorithm>
#include <cstring>

#include <netdb.h>
#include <netinet/in.h>

namespace platform::net {

SocketAddress::SocketAddress(const sockaddr* address, socklen_t length) {
  if (!address || length <= 0) return;
  // Cut to the storage, so that the copy cannot run past it.
  length_ = std::min<socklen_t>(length, sizeof(storage_));
  std::memcpy(&storage_, address, length_);
}

int SocketAddress::port() const {
  if (family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage_)->sin_port);
  if (family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_port);
  return 0;
}

std::string SocketAddress::ToString() const {
  if (!isValid()) return "(no address)";
  char host[NI_MAXHOST] = {};
  // NI_NUMERICHOST prints the digits without a name lookup, which could block.
  if (getnameinfo(data(), length_, host, sizeof(host), nullptr, 0, NI_NUMERICHOST) != 0) return "(unprintable address)";
  std::string text;
  // Brackets keep the port apart from the colons of an IPv6 address.
  if (family() == AF_INET6) {
    text.append("[").append(host).append("]");
  } else {
    text.append(host);
  }
  return text.append(":").append(std::to_string(this->port()));
}

bool SocketAddress::operator==(const SocketAddress& other) const {
  // Two objects without an address are not equal, so an unset peer matches nothing.
  if (!isValid() || !other.isValid() || family() != other.family() || port() != other.port()) return false;
  if (family() == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in*>(&storage_)->sin_addr;
    const auto& b = reinterpret_cast<const sockaddr_in*>(&other.storage_)->sin_addr;
    return a.s_addr == b.s_addr;
  }
  if (family() == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&storage_);
    const auto* b = reinterpret_cast<const sockaddr_in6*>(&other.storage_);
    // The scope counts because the same link-local address on two interfaces can be two hosts.
    return std::memcmp(&a->sin6_addr, &b->sin6_addr, sizeof(a->sin6_addr)) == 0 && a->sin6_scope_id == b->sin6_scope_id;
  }
  return false;
}

}  // namespace platform::net
