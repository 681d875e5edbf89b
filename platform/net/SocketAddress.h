#pragma once

#include <string>

#include <sys/socket.h>

namespace platform::net {

// An IPv4 or IPv6 address with its port, as the socket calls take it.
class SocketAddress {
 public:
  SocketAddress() = default;
  SocketAddress(const sockaddr* address, socklen_t length);

  bool isValid() const { return length_ > 0; }
  int family() const { return storage_.ss_family; }
  int port() const;
  const sockaddr* data() const { return reinterpret_cast<const sockaddr*>(&storage_); }
  socklen_t length() const { return length_; }

  // "127.0.0.1:123" or "[::1]:123", for log lines.
  std::string ToString() const;

  // Same family, address and port; padding and flow labels do not count.
  bool operator==(const SocketAddress& other) const;

 private:
  sockaddr_storage storage_{};
  socklen_t length_ = 0;
};

}  // namespace platform::net
