/*
 * Turns a host name and port into socket addresses through getaddrinfo. Each return leaves either
 * at least one address or an error text, which is what ok() tells apart.
 */
#include "platform/net/Resolver.h"

#include <memory>

#include <netdb.h>

namespace platform::net {

Resolution Resolver::ResolveUdp(const std::string& host, int port) {
  Resolution result;
  if (host.empty()) {
    result.error = "no host name";
    return result;
  }
  if (port < 1 || port > 65535) {
    result.error = "port " + std::to_string(port) + " is out of range";
    return result;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once for each type.
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
  // Frees the list on both returns below; a null list, as after a failure, is left alone.
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(list, &freeaddrinfo);
  if (status != 0) {
    result.error = "cannot resolve " + host + ": " + gai_strerror(status);
    return result;
  }
  for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET || entry->ai_family == AF_INET6)
      result.addresses.emplace_back(entry->ai_addr, entry->ai_addrlen);
  }
  if (result.addresses.empty()) result.error = host + " has no IPv4 or IPv6 address";
  return result;
}

}  // namespace platform::net
