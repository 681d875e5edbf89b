/*
 * Sends real UDP queries over the loopback interface and checks which replies NtpClient accepts.
 * Each query meets a one-shot NtpTestPeer, which takes one datagram on its own thread and answers
 * with bytes prepared by the test, usually after copying the request's transmit time into them.
 * Query blocks until it has a result, and peer.request() then joins the peer's thread before
 * showing what was sent. Refusals are recognised by a fragment of the logged warning, so a
 * LogCapture is set up before the query in every test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Log.h"
#include "platform/net/NtpClient.h"
#include "tests/platform/net/NtpTestPeer.h"

namespace platform::net {
namespace {

using testing_support::NtpTestPeer;

// 2026-01-01 00:00:00 UTC on the NTP scale; the fraction just short of a whole second
// shows that the milliseconds are truncated, not rounded.
constexpr std::uint32_t kSeconds = 3976214400u;
constexpr std::uint32_t kAlmostOneSecond = 0xFFFFFFFFu;
// 3976214400 s times 1000, plus 999 ms from the fraction. Rounding up would give 3976214401000
// instead.
constexpr std::uint64_t kExpectedMilliseconds = 3976214400999u;

// The transmit timestamp fills the last 8 bytes of the 48-byte header, at 40 to 47. The request
// must have at least 48 bytes.
std::vector<std::uint8_t> TransmitTimeOf(const std::vector<std::uint8_t>& request) {
  return {request.begin() + 40, request.begin() + 48};
}

TEST(NtpClient, ServerReplyGivesTheTransmitTimeInMillisecondsAfterAClientRequestWithANonce) {
  LogCapture log;
  // The constructor binds the socket before it returns, so the port is known and a datagram sent
  // at once is not lost.
  NtpTestPeer peer(NtpTestPeer::Reply(kSeconds, kAlmostOneSecond));
  const NtpResult result = NtpClient::Query("127.0.0.1", peer.port());
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.milliseconds, kExpectedMilliseconds);

  // A client request with nothing but its transmit timestamp, which a server echoes.
  const std::vector<std::uint8_t> request = peer.request();
  ASSERT_EQ(request.size(), 48u);
  // 0x1B is 00 011 011 in binary: leap indicator 0, version 3, mode 3 for a client.
  EXPECT_EQ(request[0], 0x1B);
  // Bytes 1 to 39 hold the other header fields and the three earlier timestamps, which the client
  // leaves at zero.
  EXPECT_EQ(std::vector<std::uint8_t>(request.begin() + 1, request.begin() + 40), std::vector<std::uint8_t>(39, 0));
  // A request with a zero timestamp would match a reply whose originate time was simply left
  // empty.
  EXPECT_NE(TransmitTimeOf(request), std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);

  // The nonce is drawn afresh for each query: an earlier reply cannot answer a later one.
  NtpTestPeer second(NtpTestPeer::Reply(kSeconds, 0));
  EXPECT_TRUE(NtpClient::Query("127.0.0.1", second.port()).ok);
  EXPECT_NE(TransmitTimeOf(second.request()), TransmitTimeOf(request));
}

TEST(NtpClient, ReplyLongerThanAPacketStillCounts) {
  LogCapture log;
  // 20 bytes follow the 48-byte header. The fraction 0x40000000 is a quarter of 2 to the power of
  // 32, which gives the 250 ms expected below.
  NtpTestPeer peer(NtpTestPeer::Reply(kSeconds, 0x40000000u, 4, 68));  // with an extension field
  const NtpResult result = NtpClient::Query("127.0.0.1", peer.port());
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.milliseconds, 3976214400250u);
}

// A reply that must be turned down, the socket it is sent from, and a fragment of the warning that
// tells this reason from the others.
struct RejectedReply {
  const char* what;
  std::vector<std::uint8_t> reply;
  NtpTestPeer::ReplyFrom from;
  const char* logged;
};

TEST(NtpClient, EveryReplyThatDoesNotCountIsAFailureWithZeroAndAWarning) {
  // The short reply lacks one byte of the header. Modes 3 and 5 lie on either side of server mode
  // 4. A reply from another port is well formed, but it does not come from the address asked, so
  // the query ends as if nothing had arrived. The last two cases therefore last the full default
  // wait.
  const std::vector<RejectedReply> cases = {
      {"short", NtpTestPeer::Reply(kSeconds, 0, 4, 47), NtpTestPeer::ReplyFrom::SameSocket, "shorter than 48"},
      {"client mode", NtpTestPeer::Reply(kSeconds, 0, 3), NtpTestPeer::ReplyFrom::SameSocket, "mode 3"},
      {"broadcast mode", NtpTestPeer::Reply(kSeconds, 0, 5), NtpTestPeer::ReplyFrom::SameSocket, "mode 5"},
      {"no transmit time", NtpTestPeer::Reply(0, 0), NtpTestPeer::ReplyFrom::SameSocket, "without a transmit time"},
      {"from another port", NtpTestPeer::Reply(kSeconds, 0), NtpTestPeer::ReplyFrom::OtherSocket, "no reply"},
      {"silence", {}, NtpTestPeer::ReplyFrom::Nobody, "no reply within 1000 ms"},
  };
  for (const RejectedReply& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    NtpTestPeer peer(c.reply, c.from);
    const NtpResult result = NtpClient::Query("127.0.0.1", peer.port());
    EXPECT_FALSE(result.ok);
    // The result must be zero even where the reply carried a readable time, so that no refused
    // time can be used by mistake.
    EXPECT_EQ(result.milliseconds, 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << result.error;
    // The peer did receive a full request, so the failure comes from the reply and not from a
    // query that was not sent.
    EXPECT_EQ(peer.request().size(), 48u);
  }
}

struct ForgedReply {
  const char* what;
  std::vector<std::uint8_t> reply;
  // EchoRequest makes the originate time match, so the refusal must come from the field under
  // test. AsGiven sends the bytes untouched and so puts the originate check itself to the test.
  NtpTestPeer::Originate originate;
  const char* logged;
};

// Works on its own copy, so the reply passed in stays as it was. An index past the end throws
// instead of writing outside the vector.
std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

TEST(NtpClient, ForgedAndInvalidRepliesAreRefused) {
  using Originate = NtpTestPeer::Originate;
  constexpr int kServer = 4;
  // Valid in every field except the originate time, which is zero until the peer fills it in.
  const std::vector<std::uint8_t> good = NtpTestPeer::Reply(kSeconds, 0);
  // Stratum 0 marks a kiss-o'-death, and its four-letter code sits in the reference identifier at
  // bytes 12 to 15.
  auto kissOfDeath = NtpTestPeer::Reply(kSeconds, 0, kServer, 48, 3, /*stratum=*/0, /*leap=*/3);
  // Copies the four letters without the string's terminating zero, which would overwrite byte 16.
  for (std::size_t i = 0; i < 4; ++i) kissOfDeath[12 + i] = static_cast<std::uint8_t>("RATE"[i]);
  // A reply that echoes a nonce the client never sent, as a blind forger would.
  auto guessedNonce = WithByte(good, 31, 0x5A);

  // Seconds with the top bit clear belong to the era from 2036, far past any build's life.
  ASSERT_LT(NtpClient::kLatestPlausibleSeconds, (std::uint64_t{1} << 32) + 1);
  // The guessed nonce differs from zero in byte 31, the last one of the originate time. A transmit
  // time of 1 s counts as 1 s into the next era, and the assertion above keeps the upper limit
  // below that. 3900000000 fails at the other end, about 882 days before kSeconds.
  const std::vector<ForgedReply> cases = {
      {"kiss-o'-death", kissOfDeath, Originate::EchoRequest, "kiss-o'-death \"RATE\""},
      {"unsynchronised leap indicator", NtpTestPeer::Reply(kSeconds, 0, kServer, 48, 3, 2, 3),
       Originate::EchoRequest, "leap indicator 3"},
      {"version 0", NtpTestPeer::Reply(kSeconds, 0, kServer, 48, 0), Originate::EchoRequest, "version 0"},
      {"version 5", NtpTestPeer::Reply(kSeconds, 0, kServer, 48, 5), Originate::EchoRequest, "version 5"},
      {"stratum 16", NtpTestPeer::Reply(kSeconds, 0, kServer, 48, 3, 16), Originate::EchoRequest, "stratum 16"},
      {"originate time not echoed", good, Originate::AsGiven, "originate time is not the request's"},
      {"originate time guessed", guessedNonce, Originate::AsGiven, "originate time is not the request's"},
      {"oversized datagram", NtpTestPeer::Reply(kSeconds, 0, kServer, NtpClient::kMaxReplySize + 1),
       Originate::EchoRequest, "longer than any server reply"},
      {"transmit time of 1 s", NtpTestPeer::Reply(1, 0), Originate::EchoRequest, "outside the plausible"},
      {"transmit time before this program", NtpTestPeer::Reply(3900000000u, 0), Originate::EchoRequest,
       "outside the plausible"},
  };
  for (const ForgedReply& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    NtpTestPeer peer(c.reply, NtpTestPeer::ReplyFrom::SameSocket, c.originate);
    const NtpResult result = NtpClient::Query("127.0.0.1", peer.port());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.milliseconds, 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << result.error;
  }
}

TEST(NtpClient, EveryVersionAndStratumAServerMayUseCounts) {
  // Strata 1 and 15 are the two ends of the accepted range, since 0 and 16 are refused above.
  // Version 3 is left out here because it is the default of the other replies.
  for (const auto& [version, stratum] : std::vector<std::pair<int, int>>{{1, 1}, {2, 15}, {4, 3}}) {
    SCOPED_TRACE("version " + std::to_string(version) + ", stratum " + std::to_string(stratum));
    LogCapture log;
    NtpTestPeer peer(NtpTestPeer::Reply(kSeconds, 0, 4, 48, version, stratum));
    const NtpResult result = NtpClient::Query("127.0.0.1", peer.port());
    EXPECT_TRUE(result.ok) << result.error;
    // Widened before the multiplication, because the product does not fit in 32 bits.
    EXPECT_EQ(result.milliseconds, std::uint64_t{kSeconds} * 1000);
  }
}

TEST(NtpClient, ClosedPortFailsAsRefusedInsteadOfWaitingForTheTimeout) {
  LogCapture log;
  int closedPort = 0;
  {
    // Binding to port 0 lets the system choose a free port. The probe ends with this block, which
    // leaves a port number that nobody listens on.
    UdpSocket probe;
    ASSERT_TRUE(probe.Open(AF_INET));
    ASSERT_TRUE(probe.Bind(LoopbackAddress(0)));
    closedPort = probe.LocalAddress()->port();
  }
  // Waiting out the timeout would end as "no reply within"; the refusal ends the wait.
  const NtpResult result = NtpClient::Query("127.0.0.1", closedPort, std::chrono::seconds(5));
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, testing::HasSubstr("refused"));
  EXPECT_THAT(result.error, testing::Not(testing::HasSubstr("no reply within")));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused")) << result.error;
}

TEST(NtpClient, NoConfiguredServerMakesNoQuery) {
  // The second and third pair have a usable host, so the port alone decides: 0 names no service,
  // and 70000 is above the largest port, 65535.
  for (const auto& [host, port] : std::vector<std::pair<std::string, int>>{{"", 123}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}}) {
    SCOPED_TRACE(host + ":" + std::to_string(port));
    LogCapture log;
    const NtpResult result = NtpClient::Query(host, port);
    EXPECT_FALSE(result.ok);
    // No peer is needed; this text sets the early refusal apart from a query that timed out.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no server configured"));
  }
}

}  // namespace
}  // namespace platform::net
