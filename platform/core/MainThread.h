#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Work handed back to the main thread: the stand-ins of outside services answer through
// it on a later frame, as the real SDKs do. Callbacks run after the frame's updates,
// before the routines resume, in the order they were posted.
class MainThread {
 public:
  // Runs fn in the frame framesLater frames from now (at least the next frame).
  static void Post(std::function<void()> fn, int framesLater = 1);
  // Runs fn in the first frame whose engine time has reached now + seconds.
  static void PostAfter(std::function<void()> fn, double seconds);
  static std::size_t pendingCount() { return pending_.size(); }
  static void Clear() { pending_.clear(); }

  // Called by the frame loop.
  static void RunDue(std::int64_t frame, double time);

 private:
  struct Pending {
    std::function<void()> fn;
    std::int64_t frame;
    double time;
  };
  static inline std::vector<Pending> pending_;
  // Only filled inside RunDue, empty otherwise.
  static inline std::vector<Pending> due_;
};

}  // namespace platform
