#include "platform/net/NtpClient.h"

#include "platform/core/Log.h"
#include "platform/net/Resolver.h"
#include "platform/net/UdpSocket.h"

namespace platform::net {

namespace {
constexpr std::uint8_t kClientRequestHeader = 0x1B;  // LI 0, VN 3, mode 3
constexpr int kServerMode = 4;
constexpr std::size_t kTransmitSecondsOffset = 40;
constexpr std::size_t kTransmitFractionOffset = 44;
// Room for extension fields, so an oversized reply is seen as such rather than cut.
constexpr std::size_t kReceiveBufferSize = 512;

std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) << 24 | static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | static_cast<std::uint32_t>(bytes[offset + 3]);
}

NtpResult Failure(std::string error) {
  NtpResult result;
  result.error = std::move(error);
  return result;
}

// Connects to the first address that takes a socket: a name with an IPv6 address first
// still works on a machine that only routes IPv4.
bool ConnectToFirstUsable(const Resolution& resolution, UdpSocket& socket, SocketAddress& peer, std::string& error) {
  for (const SocketAddress& address : resolution.addresses) {
    if (socket.Open(address.family()) && socket.Connect(address)) {
      peer = address;
      return true;
    }
    error = address.ToString() + ": " + socket.lastError();
  }
  return false;
}

NtpResult Exchange(const std::string& host, int port, std::chrono::milliseconds timeout) {
  if (host.empty() || port < 1 || port > 65535)
    return Failure("no server configured (host \"" + host + "\", port " + std::to_string(port) + "); no query made");

  const Resolution resolution = Resolver::ResolveUdp(host, port);
  if (!resolution.ok()) return Failure(resolution.error);

  UdpSocket socket;
  SocketAddress peer;
  std::string error;
  if (!ConnectToFirstUsable(resolution, socket, peer, error)) return Failure(error);

  const NtpClient::Packet request = NtpClient::MakeRequest();
  if (!socket.Send(request)) return Failure(peer.ToString() + ": " + socket.lastError());

  std::array<std::uint8_t, kReceiveBufferSize> reply{};
  const Datagram datagram = socket.Receive(reply, timeout);
  if (datagram.status != ReceiveStatus::Received) return Failure(peer.ToString() + ": " + socket.lastError());
  if (!(datagram.from == peer))
    return Failure("reply from " + datagram.from.ToString() + ", not from the queried " + peer.ToString());
  NtpResult result = NtpClient::ReadReply(std::span(reply.data(), datagram.size));
  if (!result.ok) result.error = peer.ToString() + ": " + result.error;
  return result;
}
}  // namespace

NtpClient::Packet NtpClient::MakeRequest() {
  Packet request{};
  request[0] = kClientRequestHeader;
  return request;
}

NtpResult NtpClient::ReadReply(std::span<const std::uint8_t> reply) {
  if (reply.size() < kPacketSize)
    return Failure("reply of " + std::to_string(reply.size()) + " bytes, shorter than " + std::to_string(kPacketSize));
  const int mode = reply[0] & 0x07;
  if (mode != kServerMode) return Failure("reply in mode " + std::to_string(mode) + ", not a server reply");
  const std::uint64_t seconds = ReadBigEndian32(reply, kTransmitSecondsOffset);
  const std::uint64_t fraction = ReadBigEndian32(reply, kTransmitFractionOffset);
  if (seconds == 0 && fraction == 0) return Failure("reply without a transmit time");
  NtpResult result;
  result.ok = true;
  result.milliseconds = seconds * 1000 + (fraction * 1000) / (std::uint64_t{1} << 32);
  return result;
}

NtpResult NtpClient::Query(const std::string& host, int port, std::chrono::milliseconds timeout) {
  NtpResult result = Exchange(host, port, timeout);
  if (result.ok)
    Log::Debug("ntp: ", host, ":", port, " reads ", result.milliseconds, " ms since 1900");
  else
    Log::Warning("ntp: ", result.error);
  return result;
}

}  // namespace platform::net
