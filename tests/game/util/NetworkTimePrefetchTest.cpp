/*
 * Checks that time readings begun ahead of need do not hold up the caller and are later handed out
 * by the ordinary time calls. Each test runs a local NTP server and begins its readings, directly
 * or through Config. Two of the tests move the server's clock before the readings are taken, so
 * the value returned shows whether it was read early or just now.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/util/NetworkTimePrefetch.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/DeviceClock.h"
#include "support/NtpTestServer.h"

namespace Quillon {
namespace {

using Clock = std::chrono::steady_clock;
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 2026-03-01 12:00 UTC.
constexpr std::int64_t kServerTime = 1772366400;

TEST(StartUpTimes, BegunReadingsLeaveTheCallerAtOnceAndAreTakenInOrderThenQueriesGoOnAsBefore) {
  testing_support::NtpTestServer server(kServerTime);
  const Clock::time_point start = Clock::now();
  NetworkTimePrefetch::Begin(2);
  EXPECT_LT(MillisecondsSince(start), 50.0) << "the caller waited for the server";
  platform::LogCapture log;
  while (NetworkTimePrefetch::pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The server moves only once nothing is pending. first and second must therefore still show the
  // old time, while third shows 600,000 ms more.
  server.Set(kServerTime + 600);
  const double first = Utilities::NtpTime();
  const double second = Utilities::NtpTime();
  EXPECT_FALSE(NetworkTimePrefetch::pending());
  const double third = Utilities::NtpTime();  // none left: a query of its own
  // Adding 2208988800 moves a Unix time to the NTP scale, which counts from 1900, and the factor
  // 1000 turns seconds into milliseconds.
  EXPECT_NEAR(first, (kServerTime + 2208988800.0) * 1000.0, 1000.0);
  EXPECT_NEAR(second, first, 1000.0) << "both readings were made before the server moved";
  EXPECT_NEAR(third, first + 600000.0, 1000.0);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0);
}

TEST(StartUpTimes, ASilentServerCostsOneTimeoutForAllReadingsEachReportedWhenTaken) {
  testing_support::NtpTestServer silent(0);
  platform::Settings::Set("ntp.receiveTimeoutMs", 1000);
  const Clock::time_point start = Clock::now();
  NetworkTimePrefetch::Begin(2);
  EXPECT_TRUE(NetworkTimePrefetch::pending());
  EXPECT_LT(MillisecondsSince(start), 50.0);
  platform::LogCapture log;
  EXPECT_EQ(Utilities::NtpTime(), 0.0);
  EXPECT_EQ(Utilities::NtpTime(), 0.0);
  // With a timeout of 1000 ms, two waits in a row would take about 2000 ms, so a total between 950
  // and 1800 ms shows that both readings shared one wait.
  EXPECT_GE(MillisecondsSince(start), 950.0);
  EXPECT_LT(MillisecondsSince(start), 1800.0) << "the two readings waited one after the other";
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2) << "each failed reading says why, on the main thread";
}

TEST(StartUpTimes, InitUsesTheReadingsBegunForIt) {
  platform::PlayerPrefs::OpenInMemory();
  // The device clock stands five days behind the server, so an install time taken from it would
  // miss the 256-second tolerance below.
  platform::DeviceClock::Install(std::make_shared<platform::ManualClock>(kServerTime - 5 * 86400, 0));
  testing_support::NtpTestServer server(kServerTime);
  Config::BeginStartUpTimes();
  while (NetworkTimePrefetch::pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server.Set(kServerTime + 86400);  // what a query made now would read
  Config::Init();
  EXPECT_FALSE(NetworkTimePrefetch::pending());
  EXPECT_EQ(Config::liveToday, Utilities::SecondsToMidnight(static_cast<int>(kServerTime))) << "the begun reading";
  EXPECT_NEAR(Config::installTime, kServerTime, 256);
}

}  // namespace
}  // namespace Quillon
