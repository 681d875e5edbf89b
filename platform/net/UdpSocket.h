#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/net/SocketAddress.h"

namespace platform::net {

enum class ReceiveStatus { Received, TimedOut, Failed };

struct Datagram {
  ReceiveStatus status = ReceiveStatus::Failed;
  std::size_t size = 0;  // bytes written to the buffer
  SocketAddress from;
};

// A UDP socket, closed when the object goes. Calls report failure by their result and
// lastError(); nothing throws and nothing is logged here, so a test peer may use it
// from its own thread.
class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket() { Close(); }
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // AF_INET or AF_INET6.
  bool Open(int family);
  bool Bind(const SocketAddress& local);
  // From then on the kernel only delivers datagrams from this peer.
  bool Connect(const SocketAddress& peer);
  bool Send(std::span<const std::uint8_t> data);
  bool SendTo(std::span<const std::uint8_t> data, const SocketAddress& to);
  // Waits up to timeout for one datagram; a longer one is cut to the buffer.
  Datagram Receive(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout);

  std::optional<SocketAddress> LocalAddress() const;
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& lastError() const { return lastError_; }
  void Close();

 private:
  bool Fail(const char* what);

  int fd_ = -1;
  std::string lastError_;
};

// 127.0.0.1 (or ::1) at the given port; port 0 asks the system for a free one on Bind.
SocketAddress LoopbackAddress(int port, int family = AF_INET);

}  // namespace platform::net
