/*
 * Gives wall-clock time as UTC seconds, local seconds or calendar fields, all read through one
 * shared, replaceable clock. Local readings take an instant from that clock, add the offset it
 * reports for the same instant and, for a calendar, split the sum into fields. The manual clock
 * runs the same conversion backwards to be set from a local date.
 */
#include "platform/time/DeviceClock.h"

#include <ctime>

namespace platform {

namespace {
// A function-local static is built on first use, so the clock is there even for code running
// during static initialization.
std::shared_ptr<DeviceClock>& Installed() {
  static std::shared_ptr<DeviceClock> clock = std::make_shared<SystemClock>();
  return clock;
}
}  // namespace

// The reference holds only until the next install, which may destroy the clock behind it.
const DeviceClock& DeviceClock::Current() { return *Installed(); }

void DeviceClock::Install(std::shared_ptr<DeviceClock> clock) {
  // A null pointer puts the system clock back, so Current always has an object to dereference.
  Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

void DeviceClock::InstallSystem() { Installed() = std::make_shared<SystemClock>(); }

int SystemClock::UtcOffsetSeconds(TimePoint at) const {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff);
}

std::int64_t DeviceClock::UtcSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(Current().Now().time_since_epoch()).count();
}

std::int64_t DeviceClock::LocalSeconds() {
  // One reading serves both the seconds and the offset, so they cannot straddle a change of
  // offset.
  const auto now = Current().Now();
  using namespace std::chrono;
  return duration_cast<seconds>(now.time_since_epoch()).count() + Current().UtcOffsetSeconds(now);
}

CalendarTime DeviceClock::LocalNow() {
  const auto now = Current().Now();
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  // Rounds down rather than toward zero: -1 ms gives second -1 with millisecond 999, not second 0.
  const std::int64_t secs = (ms >= 0 ? ms / 1000 : (ms - 999) / 1000) + Current().UtcOffsetSeconds(now);
  return ToCalendar(secs, static_cast<int>(((ms % 1000) + 1000) % 1000));
}

CalendarTime DeviceClock::ToCalendar(std::int64_t secondsSince1970, int millisecond) {
  using namespace std::chrono;
  const sys_seconds tp{seconds(secondsSince1970)};
  // Floor keeps times before 1970 on the right day: -1 s becomes 23:59:59 on 1969-12-31.
  const auto dayPoint = floor<days>(tp);
  const year_month_day ymd{dayPoint};
  const hh_mm_ss hms{tp - dayPoint};
  CalendarTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(hms.hours().count());
  t.minute = static_cast<int>(hms.minutes().count());
  t.second = static_cast<int>(hms.seconds().count());
  t.millisecond = millisecond;
  return t;
}

std::int64_t DeviceClock::FromCalendar(const CalendarTime& t) {
  using namespace std::chrono;
  const year_month_day ymd{year(t.year), month(static_cast<unsigned>(t.month)), day(static_cast<unsigned>(t.day))};
  const sys_days d{ymd};
  // The time of day is plainly added, so hour 25 carries into the next day.
  return duration_cast<seconds>(d.time_since_epoch()).count() + t.hour * 3600 + t.minute * 60 + t.second;
}

void ManualClock::SetUtc(std::int64_t utcSeconds, int millisecond) {
  now_ = TimePoint(std::chrono::seconds(utcSeconds)) + std::chrono::milliseconds(millisecond);
}

void ManualClock::SetLocal(const CalendarTime& t) {
  // Uses the offset set at this moment: with 3600, local 01:00 becomes 00:00 UTC. A later
  // SetUtcOffset shifts the local reading.
  SetUtc(FromCalendar(t) - offset_, t.millisecond);
}

void ManualClock::Advance(double seconds) {
  now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace platform
