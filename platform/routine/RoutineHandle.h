#pragma once

#include <cstdint>

namespace platform {

// Names a started routine so it can be stopped; an empty handle names none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

}  // namespace platform
