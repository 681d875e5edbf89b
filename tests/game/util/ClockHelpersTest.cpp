/*
 * Fixes the device clock, and for user IDs the random seed as well, so that time conversions and
 * generated IDs have exact expected values. Each test starts from a fresh manual clock and moves
 * it by local or UTC time before calling a helper. The ID tests make the expected draws
 * themselves, then seed again and let the generator repeat them, so the order of the draws
 * matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "game/util/HexText.h"
#include "game/util/Utilities.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/Random.h"

namespace Quillon {
namespace {

using platform::CalendarTime;

class ClockHelpers : public testing::Test {
 protected:
  void SetUp() override { platform::DeviceClock::Install(clock); }

  // Starts at UTC zero in a zone three hours ahead, so a helper that mixes up local time and UTC
  // is off by 10800 seconds.
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(0, 3 * 3600);
};

TEST_F(ClockHelpers, TimeInSecondsRoundsTheLocalTimeOfDayTiesToEven) {
  // 13:45:30 is 46800 + 2700 + 30 = 49530. Half a second more stays at the even 49530, while
  // 49531.5 goes up to the even 49532.
  const std::pair<CalendarTime, int> cases[] = {
      {{2026, 3, 4, 13, 45, 30, 0}, 49530},
      {{2026, 3, 4, 13, 45, 30, 600}, 49531},
      {{2026, 3, 4, 13, 45, 30, 500}, 49530},
      {{2026, 3, 4, 13, 45, 31, 500}, 49532},
      {{2026, 3, 4, 0, 0, 0, 0}, 0},
  };
  for (const auto& [local, seconds] : cases) {
    clock->SetLocal(local);
    EXPECT_EQ(Utilities::TimeInSeconds(), seconds) << local.second << "." << local.millisecond;
  }
}

TEST_F(ClockHelpers, LocalTimeIsTheWallClockOfTheDeviceZone) {
  clock->SetUtc(1767225600);
  EXPECT_EQ(Utilities::localTime(), 1767225600 + 3 * 3600);
}

TEST_F(ClockHelpers, SecondsToMidnightIsTheStartOfThatDay) {
  // Rounds down to a multiple of 86400, below zero too: -1 belongs to the day that starts at
  // -86400.
  const std::pair<int, int> cases[] = {
      {0, 0}, {86399, 0}, {86400, 86400}, {1767225600 + 13 * 3600 + 5, 1767225600}, {-1, -86400},
  };
  for (const auto& [seconds, midnight] : cases) EXPECT_EQ(Utilities::SecondsToMidnight(seconds), midnight) << seconds;
}

TEST_F(ClockHelpers, SecondsToDateIsUtcAndTheLocalDateMovesIntoTheDeviceZone) {
  const CalendarTime utc = Utilities::SecondsToDate(1767225599);
  EXPECT_EQ((std::array{utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second}),
            (std::array{2025, 12, 31, 23, 59, 59}));
  // Three hours after 23:59:59 on the last day of 2025 is 02:59:59 in the new year, so the year,
  // month and day all change.
  const CalendarTime local = Utilities::SecondsToLocalDate(1767225599);
  EXPECT_EQ((std::array{local.year, local.month, local.day, local.hour, local.minute, local.second}),
            (std::array{2026, 1, 1, 2, 59, 59}));
}

std::string Hex(std::int64_t value) { return detail::HexUpper(value); }

TEST_F(ClockHelpers, UserIdFromLongTimeAndMillisecondsOnlyDrawsItsRandomPart) {
  // 283996800 s after 2023-01-01 (0x10ED7280, eight digits) and 999 ms (0x3E7, three):
  // no padding, so the only draw is part D.
  clock->SetLocal({2032, 1, 1, 0, 0, 0, 999});
  platform::Random::InitState(11);
  const std::string partD = Hex(platform::Random::Range(10000000, 99999999));
  // Seeding again rewinds the sequence, so the generator's first draw equals the one made above. A
  // padding draw that was not needed would shift it and change the last three digits.
  platform::Random::InitState(11);
  const std::string id = Utilities::GenerateUserID();
  EXPECT_EQ(id, "10ed7280" "3e7" "13" + detail::LowerAscii(partD.substr(0, 3)));
}

TEST_F(ClockHelpers, UserIdPadsShortPartsWithDrawsInOrder) {
  // 94694400 s (0x5A4EC00, seven digits) and 5 ms: part A and part C are padded.
  clock->SetLocal({2026, 1, 1, 0, 0, 0, 5});
  // Draws happen in the order A, C, D. The seven-digit time takes one digit of the first draw to
  // reach eight, and the single digit 5 takes two of the second to reach three.
  platform::Random::InitState(2024);
  const std::string padA = Hex(platform::Random::Range(1000, 9999));
  const std::string padC = Hex(platform::Random::Range(1000, 9999));
  const std::string partD = Hex(platform::Random::Range(10000000, 99999999));
  platform::Random::InitState(2024);
  const std::string id = Utilities::GenerateUserID();

  const std::string expected = "5A4EC00" + padA.substr(0, 1) + "5" + padC.substr(0, 2) + "13" + partD.substr(0, 3);
  EXPECT_EQ(id, detail::LowerAscii(expected));
  ASSERT_EQ(id.size(), 16u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  // 8 digits of time and 3 of milliseconds put the fixed "13" at index 11; three random digits
  // after it complete the 16.
  EXPECT_EQ(id.substr(11, 2), "13") << id;
}

}  // namespace
}  // namespace Quillon
