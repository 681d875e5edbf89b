/*
 * Asks a time server for the time over UDP and turns its answer into milliseconds since 1900.
 * Query runs Ask and then Report; Ask clamps the timeout and hands over to Exchange, which
 * resolves the host, connects a socket, sends the packet from MakeRequest and passes what comes
 * back to CheckReply. One random number per exchange ties the two ends together: it leaves in the
 * request and has to return in the reply. Failures travel back as a result with ok false and a
 * text, and only Report writes to the log.
 */
#include "platform/net/NtpClient.h"

#include <algorithm>
#include <random>

#include "platform/core/Log.h"
#include "platform/net/Resolver.h"
#include "platform/net/UdpSocket.h"

namespace platform::net {

namespace {
constexpr std::uint8_t kClientRequestHeader = 0x1B;  // LI 0, VN 3, mode 3
constexpr int kServerMode = 4;
constexpr int kUnsynchronisedLeap = 3;
constexpr int kHighestStratum = 15;
// Byte offsets into the packet: the reference id fills 12 to 15, the originate time 24 to 31 and
// the transmit time 40 to 47, the last eight of the 48.
constexpr std::size_t kReferenceIdOffset = 12;
constexpr std::size_t kOriginateOffset = 24;
constexpr std::size_t kTransmitOffset = 40;
constexpr std::uint64_t kSecondsPerEra = std::uint64_t{1} << 32;

// Checks no bounds: offset + 4 bytes must be there, which CheckReply ensures by testing the size
// before it reads a field.
std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) << 24 | static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | static_cast<std::uint32_t>(bytes[offset + 3]);
}

std::uint64_t ReadBigEndian64(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return std::uint64_t{ReadBigEndian32(bytes, offset)} << 32 | ReadBigEndian32(bytes, offset + 4);
}

NtpResult Failure(std::string error) {
  NtpResult result;
  result.error = std::move(error);
  return result;
}

// A kiss code is four ASCII letters; anything else is shown as a number.
std::string KissCode(std::span<const std::uint8_t> reply) {
  std::string code;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint8_t c = reply[kReferenceIdOffset + i];
    // Printable bytes pass, so 52 41 54 45 (hex) gives "RATE" in quotes. One byte outside that
    // range turns the whole field into a decimal number, which keeps a server's control characters
    // out of the log.
    if (c < 0x20 || c > 0x7E) return std::to_string(ReadBigEndian32(reply, kReferenceIdOffset));
    code += static_cast<char>(c);
  }
  return "\"" + code + "\"";
}

// Not the game's seeded generator: a nonce another host could predict proves nothing.
std::uint64_t RandomTransmitTimestamp() {
  std::random_device source;
  // Two 32-bit draws fill the 64 bits. Zero is drawn again, because a server that leaves the
  // originate field empty would otherwise seem to echo it.
  std::uint64_t value = 0;
  while (value == 0) value = std::uint64_t{source()} << 32 | source();
  return value;
}

// Connects to the first address that takes a socket: a name with an IPv6 address first
// still works on a machine that only routes IPv4.
bool ConnectToFirstUsable(const Resolution& resolution, UdpSocket& socket, SocketAddress& peer, std::string& error) {
  // Open drops the socket of the attempt before, so each address starts afresh. Connecting a UDP
  // socket sends nothing; it fails here when the machine has no route. After a full miss, error
  // holds the last address's reason, so the list must not be empty, which Exchange has checked.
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

  const std::uint64_t nonce = RandomTransmitTimestamp();
  const NtpClient::Packet request = NtpClient::MakeRequest(nonce);
  if (!socket.Send(request)) return Failure(peer.ToString() + ": " + socket.lastError());

  // One byte more than a reply may hold, so that a longer datagram shows as such.
  std::array<std::uint8_t, NtpClient::kMaxReplySize + 1> reply{};
  const Datagram datagram = socket.Receive(reply, timeout);
  if (datagram.status != ReceiveStatus::Received) return Failure(peer.ToString() + ": " + socket.lastError());
  // Compared before a byte of the reply is read, by family, address and port.
  if (!(datagram.from == peer))
    return Failure("reply from " + datagram.from.ToString() + ", not from the queried " + peer.ToString());
  // Only the bytes received are passed on; the whole array would make a short reply look full
  // length, padded with zeros.
  NtpResult result = NtpClient::CheckReply(std::span(reply.data(), datagram.size), nonce);
  if (!result.ok) result.error = peer.ToString() + ": " + result.error;
  return result;
}
}  // namespace

NtpClient::Packet NtpClient::MakeRequest(std::uint64_t transmitTimestamp) {
  Packet request{};
  request[0] = kClientRequestHeader;
  // Most significant byte first: i = 0 shifts by 56 and i = 7 by 0, the order ReadBigEndian64
  // reads back.
  for (std::size_t i = 0; i < 8; ++i)
    request[kTransmitOffset + i] = static_cast<std::uint8_t>(transmitTimestamp >> (56 - 8 * i));
  return request;
}

// The size tests come first because the reads below rely on them. Stratum 0 is tested ahead of the
// leap indicator: a refusal can carry leap 3 as well, and would then be reported as a mere lack of
// synchronisation.
NtpResult NtpClient::CheckReply(std::span<const std::uint8_t> reply, std::uint64_t requestTransmit) {
  if (reply.size() < kPacketSize)
    return Failure("reply of " + std::to_string(reply.size()) + " bytes, shorter than " + std::to_string(kPacketSize));
  if (reply.size() > kMaxReplySize) {
    return Failure("reply of more than " + std::to_string(kMaxReplySize) + " bytes, longer than any server reply");
  }
  // The first byte packs three fields: 0x24 is 00 100 100 in binary, so leap 0, version 4, mode 4.
  const int leap = reply[0] >> 6;
  const int version = (reply[0] >> 3) & 0x07;
  const int mode = reply[0] & 0x07;
  const int stratum = reply[1];
  if (mode != kServerMode) return Failure("reply in mode " + std::to_string(mode) + ", not a server reply");
  if (version < 1 || version > 4) return Failure("reply of version " + std::to_string(version) + ", not 1 to 4");
  if (stratum == 0) return Failure("kiss-o'-death " + KissCode(reply) + ": the server refuses to serve");
  if (stratum > kHighestStratum)
    return Failure("reply of stratum " + std::to_string(stratum) + ": the server is not synchronised");
  if (leap == kUnsynchronisedLeap) return Failure("reply with leap indicator 3: the server is not synchronised");
  if (ReadBigEndian64(reply, kOriginateOffset) != requestTransmit)
    return Failure("reply whose originate time is not the request's transmit time");

  std::uint64_t seconds = ReadBigEndian32(reply, kTransmitOffset);
  const std::uint64_t fraction = ReadBigEndian32(reply, kTransmitOffset + 4);
  if (seconds == 0 && fraction == 0) return Failure("reply without a transmit time");
  // The field wraps every 2^32 seconds. With the top bit set it counts from 1900; with it clear it
  // belongs to the next era, so 100 becomes 4294967396. The sum needs the 64-bit type.
  if ((seconds & 0x80000000u) == 0) seconds += kSecondsPerEra;
  // The lower bound is included and the upper one is not: 3944678400, the start of 2025, passes,
  // while a program built in 2025 refuses readings from the start of 2031 on.
  if (seconds < kEarliestPlausibleSeconds || seconds >= kLatestPlausibleSeconds) {
    return Failure("reply with a transmit time " + std::to_string(seconds) +
                   " s after 1900, outside the plausible " + std::to_string(kEarliestPlausibleSeconds) + " to " +
                   std::to_string(kLatestPlausibleSeconds));
  }
  NtpResult result;
  result.ok = true;
  // The fraction counts 1/2^32 of a second: 0x80000000 * 1000 / 2^32 is 500 ms. Multiplying first
  // matters, as dividing first would give 0; the product stays below 2^42.
  result.milliseconds = seconds * 1000 + (fraction * 1000) / (std::uint64_t{1} << 32);
  return result;
}

// A timeout of 0 becomes 100 ms and one of a minute 5 s. The limit covers the wait for the reply,
// not the name resolution before it.
NtpResult NtpClient::Ask(const std::string& host, int port, std::chrono::milliseconds timeout) {
  return Exchange(host, port, std::clamp(timeout, kShortestTimeout, kLongestTimeout));
}

// The host and port appear only in the success line; a failure logs the text it already carries.
void NtpClient::Report(const NtpResult& result, const std::string& host, int port) {
  if (result.ok)
    Log::Debug("ntp: ", host, ":", port, " reads ", result.milliseconds, " ms since 1900");
  else
    Log::Warning("ntp: ", result.error);
}

NtpResult NtpClient::Query(const std::string& host, int port, std::chrono::milliseconds timeout) {
  NtpResult result = Ask(host, port, timeout);
  Report(result, host, port);
  return result;
}

}  // namespace platform::net
