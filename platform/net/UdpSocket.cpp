/*
 * Wraps one datagram socket descriptor, with -1 standing for none. Open comes before the other
 * socket calls; then Connect pairs with Send, while SendTo names its target each time. Fail turns
 * errno into the text in lastError_, which a later success does not clear, so it is worth reading
 * only right after a failure. Receive joins poll and recvfrom under one deadline.
 */
#include "platform/net/UdpSocket.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace platform::net {

// The source is left at -1, so its destructor does not close the descriptor that now belongs here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lastError_(std::move(other.lastError_)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  // Closing first keeps the old descriptor from leaking; on a self-move it would destroy the very
  // socket being moved.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    lastError_ = std::move(other.lastError_);
  }
  return *this;
}

void UdpSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close harmless: the system may have given the same number to another file by
  // then.
  fd_ = -1;
}

// Call it straight after the failing call, while errno is still its own. It returns false so that
// callers can write "|| Fail(...)".
bool UdpSocket::Fail(const char* what) {
  lastError_ = std::string(what) + ": " + std::strerror(errno);
  return false;
}

bool UdpSocket::Open(int family) {
  Close();
  // SOCK_CLOEXEC keeps the descriptor from being inherited by programs started through exec.
  fd_ = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  return fd_ >= 0 || Fail("socket");
}

bool UdpSocket::Bind(const SocketAddress& local) {
  return ::bind(fd_, local.data(), local.length()) == 0 || Fail("bind");
}

bool UdpSocket::Connect(const SocketAddress& peer) {
  return ::connect(fd_, peer.data(), peer.length()) == 0 || Fail("connect");
}

bool UdpSocket::Send(std::span<const std::uint8_t> data) {
  const ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
  if (sent < 0) return Fail("send");
  if (static_cast<std::size_t>(sent) != data.size()) {
    lastError_ = "send: datagram cut short";
    return false;
  }
  return true;
}

bool UdpSocket::SendTo(std::span<const std::uint8_t> data, const SocketAddress& to) {
  const ssize_t sent = ::sendto(fd_, data.data(), data.size(), MSG_NOSIGNAL, to.data(), to.length());
  if (sent < 0) return Fail("sendto");
  if (static_cast<std::size_t>(sent) != data.size()) {
    lastError_ = "sendto: datagram cut short";
    return false;
  }
  return true;
}

Datagram UdpSocket::Receive(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  Datagram result;
  // Fixed once, so that interruptions and empty wake-ups use up the same budget: a signal 400 ms
  // into a 1000 ms wait leaves 600.
  const auto deadline = Clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Also keeps a negative value from poll, which would wait without end. Less than a whole
    // millisecond left rounds to 0 and counts as timed out.
    if (left.count() <= 0) {
      result.status = ReceiveStatus::TimedOut;
      lastError_ = "no reply within " + std::to_string(timeout.count()) + " ms";
      return result;
    }
    pollfd wait{fd_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      // The status stays Failed, the value a Datagram starts with.
      Fail("poll");
      return result;
    }
    if (ready == 0) continue;  // the loop's deadline check reports the timeout

    sockaddr_storage from{};
    socklen_t fromLength = sizeof(from);
    // A datagram that poll announced may be gone by now, dropped for a bad checksum for instance;
    // MSG_DONTWAIT then returns to the loop instead of blocking past the deadline.
    const ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      Fail("recvfrom");
      return result;
    }
    // A size of 0 is a received datagram too: UDP allows empty ones.
    result.status = ReceiveStatus::Received;
    result.size = static_cast<std::size_t>(got);
    result.from = SocketAddress(reinterpret_cast<const sockaddr*>(&from), fromLength);
    return result;
  }
}

std::optional<SocketAddress> UdpSocket::LocalAddress() const {
  sockaddr_storage local{};
  socklen_t length = sizeof(local);
  // After a Bind to port 0 this tells which port the system chose. A failure shows only as
  // nullopt; lastError_ stays as it was.
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return std::nullopt;
  return SocketAddress(reinterpret_cast<const sockaddr*>(&local), length);
}

SocketAddress LoopbackAddress(int port, int family) {
  // Any family other than AF_INET6 gets the IPv4 address.
  if (family == AF_INET6) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(static_cast<std::uint16_t>(port));
    address.sin6_addr = in6addr_loopback;
    return SocketAddress(reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return SocketAddress(reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

}  // namespace platform::net
