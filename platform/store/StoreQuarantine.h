#pragma once

#include <string>

#include "platform/time/DeviceClock.h"

namespace platform {

struct QuarantineOutcome {
  bool moved = false;
  std::string destination;  // the new name of the main file
  std::string error;        // why nothing (or not everything) could be moved
};

// Moves an unreadable store file aside, beside itself, under a name stamped with the
// device's local time (profile.db -> profile.db.corrupt-20261223-021500), so a fresh
// store can take the path while the player's old bytes stay for recovery by hand.
// SQLite's companion files move with it under the same new name: a stale -wal left at
// the path would be replayed into the fresh store.
QuarantineOutcome MoveAsideUnreadableStore(const std::string& path);

// The name the file gets at the given local time, before any suffix that keeps an
// earlier moved-aside file from being overwritten.
std::string QuarantineName(const std::string& path, const CalendarTime& localTime);

}  // namespace platform
