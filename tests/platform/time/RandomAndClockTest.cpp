/*
 * Pins down the ranges and repeatability of the seeded random generator, and the calendar
 * arithmetic of a clock that tests can set and advance by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/time/DeviceClock.h"
#include "platform/time/Random.h"

namespace platform {
namespace {

TEST(Random, RangesKeepTheEngineBoundsAndASeedRepeats) {
  Random::InitState(7);
  std::set<int> ints;
  // The bounds start swapped, so the first draw replaces both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    ints.insert(Random::Range(3, 6));
    const float v = Random::value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float f = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(ints, (std::set<int>{3, 4, 5}));  // the upper bound never comes
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  // An empty or reversed int range gives back its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);

  Random::InitState(42);
  const int a = Random::Range(0, 1000000);
  const float b = Random::value();
  // The same seed must repeat the same calls in the same order, here an int draw followed by a
  // float.
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::value(), b);
}

TEST(DeviceClock, ManualClockReadsAsTheLocalCalendarOfItsZone) {
  // The second argument is the zone's offset in seconds, two hours ahead of UTC, which is the 7200
  // checked below. The test keeps its shared pointer to drive the installed clock.
  auto clock = std::make_shared<ManualClock>(0, 2 * 3600);
  DeviceClock::Install(clock);
  clock->SetLocal({2026, 12, 31, 23, 59, 58, 250});
  CalendarTime now = DeviceClock::LocalNow();
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.hour, 23);
  EXPECT_EQ(now.millisecond, 250);
  EXPECT_EQ(DeviceClock::LocalSeconds() - DeviceClock::UtcSeconds(), 7200);
  // Two seconds after 23:59:58.250 on 31 December is 00:00:00.250 on 1 January, so second, day,
  // month and year all roll over.
  clock->Advance(2.0);
  now = DeviceClock::LocalNow();
  EXPECT_EQ(now.year, 2027);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.second, 0);
}

}  // namespace
}  // namespace platform
