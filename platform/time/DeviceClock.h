#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace platform {

// A calendar reading of a point in time, in some time zone.
struct CalendarTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The device's wall clock, apart from engine time. The game reads the local date and
// time of day through it; tests install a ManualClock to be on any date at any hour.
class DeviceClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~DeviceClock() = default;
  virtual TimePoint Now() const = 0;
  // Seconds the device's time zone is ahead of UTC at the given instant.
  virtual int UtcOffsetSeconds(TimePoint at) const = 0;

  // The installed clock (the system clock unless a test or tool replaced it).
  static const DeviceClock& Current();
  static void Install(std::shared_ptr<DeviceClock> clock);
  static void InstallSystem();

  // Conveniences on the installed clock.
  static std::int64_t UtcSeconds();           // seconds since 1970-01-01 UTC
  static std::int64_t LocalSeconds();         // the same on the local wall clock
  static CalendarTime LocalNow();
  static CalendarTime ToCalendar(std::int64_t secondsSince1970, int millisecond = 0);
  static std::int64_t FromCalendar(const CalendarTime& t);  // inverse of ToCalendar, ignoring ms
};

class SystemClock final : public DeviceClock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
  int UtcOffsetSeconds(TimePoint at) const override;
};

// A clock that stands still until told: set it to a local date and time, advance it.
class ManualClock final : public DeviceClock {
 public:
  explicit ManualClock(std::int64_t utcSeconds = 1767225600 /* 2026-01-01 00:00 UTC */, int utcOffsetSeconds = 0)
      : now_(std::chrono::seconds(utcSeconds)), offset_(utcOffsetSeconds) {}
  TimePoint Now() const override { return now_; }
  int UtcOffsetSeconds(TimePoint) const override { return offset_; }

  void SetUtc(std::int64_t utcSeconds, int millisecond = 0);
  // Sets the clock so the local wall clock reads t.
  void SetLocal(const CalendarTime& t);
  void SetUtcOffset(int seconds) { offset_ = seconds; }
  void Advance(double seconds);

 private:
  TimePoint now_;
  int offset_;
};

}  // namespace platform
