#include "platform/store/StoreQuarantine.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// SQLite keeps a database's state in these files beside it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool NameTaken(const std::string& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* suffix : kCompanionSuffixes) {
    if (fs::exists(base + suffix, ec)) return true;
  }
  return false;
}

std::string FreeName(const std::string& base) {
  if (!NameTaken(base)) return base;
  for (int n = 2;; ++n) {
    const std::string candidate = base + "-" + std::to_string(n);
    if (!NameTaken(candidate)) return candidate;
  }
}

}  // namespace

std::string QuarantineName(const std::string& path, const CalendarTime& t) {
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return path + ".corrupt-" + stamp;
}

QuarantineOutcome MoveAsideUnreadableStore(const std::string& path) {
  QuarantineOutcome outcome;
  outcome.destination = FreeName(QuarantineName(path, DeviceClock::LocalNow()));
  std::error_code ec;
  // Companions first: if one cannot be moved, the main file stays where it was and the
  // caller does not build a fresh store over a stale log.
  for (const char* suffix : kCompanionSuffixes) {
    const std::string companion = path + suffix;
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, outcome.destination + suffix, ec);
    if (ec) {
      outcome.error = "cannot move " + companion + " aside: " + ec.message();
      return outcome;
    }
  }
  fs::rename(path, outcome.destination, ec);
  if (ec) {
    outcome.error = "cannot move " + path + " aside: " + ec.message();
    return outcome;
  }
  outcome.moved = true;
  return outcome;
}

}  // namespace platform
