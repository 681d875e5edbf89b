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
constexpr std::uint64_t kExpectedMilliseconds = 3976214400999u;

TEST(NtpClient, ServerReplyGivesTheTransmitTimeInMillisecondsAfterAPlainClientRequest) {
  LogCapture log;
  NtpTestPeer peer(NtpTestPeer::Reply(kSeconds, kAlmostOneSecond));
  const NtpResult result = NtpClient::Query("127.0.0.1", peer.port());
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.milliseconds, kExpectedMilliseconds);

  std::vector<std::uint8_t> expectedRequest(48, 0);
  expectedRequest[0] = 0x1B;
  EXPECT_EQ(peer.request(), expectedRequest);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(NtpClient, ReplyLongerThanAPacketStillCounts) {
  LogCapture log;
  NtpTestPeer peer(NtpTestPeer::Reply(kSeconds, 0x40000000u, 4, 68));  // with an extension field
  const NtpResult result = NtpClient::Query("127.0.0.1", peer.port());
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.milliseconds, 3976214400250u);
}

struct RejectedReply {
  const char* what;
  std::vector<std::uint8_t> reply;
  NtpTestPeer::ReplyFrom from;
  const char* logged;
};

TEST(NtpClient, EveryReplyThatDoesNotCountIsAFailureWithZeroAndAWarning) {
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
    EXPECT_EQ(result.milliseconds, 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << result.error;
    EXPECT_EQ(peer.request().size(), 48u);
  }
}

TEST(NtpClient, ClosedPortFailsAsRefusedInsteadOfWaitingForTheTimeout) {
  LogCapture log;
  int closedPort = 0;
  {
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
  for (const auto& [host, port] : std::vector<std::pair<std::string, int>>{{"", 123}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}}) {
    SCOPED_TRACE(host + ":" + std::to_string(port));
    LogCapture log;
    const NtpResult result = NtpClient::Query(host, port);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no server configured"));
  }
}

}  // namespace
}  // namespace platform::net
