/*
 * Checks network time from the query sent to the final value in the device's zone. The fixture
 * fixes the device clock two hours ahead of UTC, each test points the settings at a local peer or
 * leaves them empty, and the reading is made through Utilities. A failed reading shows up as zero,
 * with its reason in the captured log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/time/DeviceClock.h"
#include "tests/platform/net/NtpTestPeer.h"

namespace Quillon {
namespace {

using testing_support::NtpTestPeer;

// 2026-01-01 00:00:00.999 UTC on the NTP scale. Through single precision the reading
// lands on a 256-second step, 128 s before the true time.
constexpr std::uint32_t kServerSeconds = 3976214400u;
// All bits set is just under one second, so the expected milliseconds end in 999.
constexpr std::uint32_t kServerFraction = 0xFFFFFFFFu;
constexpr double kServerMilliseconds = 3976214400999.0;
// 3976214400 less the 2208988800 seconds between 1900 and 1970 is 1767225600, and 128 less gives
// this value.
constexpr int kLiveTimeUTC = 1767225472;
constexpr int kZoneOffset = 2 * 3600;

class NetworkTime : public testing::Test {
 protected:
  void SetUp() override {
    platform::DeviceClock::Install(std::make_shared<platform::ManualClock>(1767225600, kZoneOffset));
  }

  // A fresh stand-in server for the next query, named by the settings.
  std::unique_ptr<NtpTestPeer> ServeOnce() {
    auto peer = std::make_unique<NtpTestPeer>(NtpTestPeer::Reply(kServerSeconds, kServerFraction));
    platform::Settings::Set("ntp.host", "127.0.0.1");
    // Each peer has its own port, so this must be written again for every new peer.
    platform::Settings::Set("ntp.port", peer->port());
    return peer;
  }
};

TEST_F(NetworkTime, EachReadingMakesItsOwnQueryToTheConfiguredServer) {
  platform::LogCapture log;
  {
    auto peer = ServeOnce();
    EXPECT_EQ(Utilities::NtpTime(), kServerMilliseconds);
  }
  {
    auto peer = ServeOnce();
    EXPECT_EQ(Utilities::liveTimeUTC(), kLiveTimeUTC);
  }
  {
    auto peer = ServeOnce();
    EXPECT_EQ(Utilities::liveTime(), kLiveTimeUTC + kZoneOffset);
    // A plain NTP packet without extensions is 48 bytes long.
    EXPECT_EQ(peer->request().size(), 48u);
  }
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0);
}

TEST_F(NetworkTime, WithoutAConfiguredServerEveryReadingIsZeroAndSaysWhy) {
  platform::LogCapture log;
  EXPECT_EQ(Utilities::NtpTime(), 0.0);
  EXPECT_EQ(Utilities::liveTime(), 0);
  EXPECT_EQ(Utilities::liveTimeUTC(), 0);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 3);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no server configured"));
}

TEST_F(NetworkTime, ATimeoutBeyondAFewSecondsIsClampedWithAWarningNamingIt) {
  platform::LogCapture log;
  NtpTestPeer silent({}, NtpTestPeer::ReplyFrom::Nobody);
  platform::Settings::Set("ntp.host", "127.0.0.1");
  platform::Settings::Set("ntp.port", silent.port());
  platform::Settings::Set("ntp.receiveTimeoutMs", 600000);
  // The wait runs to the clamped limit, so this line takes about five seconds.
  EXPECT_EQ(Utilities::NtpTime(), 0.0);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ntp.receiveTimeoutMs is 600000, outside 100..5000"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no reply within 5000 ms"));
}

TEST_F(NetworkTime, APortBeyondTheRangeIsNotWrappedOntoAnother) {
  platform::LogCapture log;
  auto peer = ServeOnce();
  // Adding 2^32 leaves the low 32 bits equal to the real port, so a narrowing conversion would
  // reach the peer. Its empty request shows that nothing was sent there.
  platform::Settings::Set("ntp.port", (std::uint64_t{1} << 32) + static_cast<std::uint64_t>(peer->port()));
  Utilities::NtpTime();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ntp.port"));
  EXPECT_TRUE(peer->request().empty());
}

TEST_F(NetworkTime, ReadingsOfAFailedQueryStayZeroInEveryZone) {
  // Converting these like good readings would subtract the NTP offset and add the zone's 7200
  // seconds, giving a time other than 0.
  for (const double failed : {0.0, -1.0}) {
    EXPECT_EQ(Utilities::LiveTimeFromNtp(failed), 0);
    EXPECT_EQ(Utilities::LiveTimeUTCFromNtp(failed), 0);
  }
}

}  // namespace
}  // namespace Quillon
