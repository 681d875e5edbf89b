#include "platform/core/MainThread.h"

#include <algorithm>
#include <utility>

#include "platform/time/Time.h"

namespace platform {

void MainThread::Post(std::function<void()> fn, int framesLater) {
  pending_.push_back({std::move(fn), Time::frameCount() + std::max(1, framesLater), 0.0});
}

void MainThread::PostAfter(std::function<void()> fn, double seconds) {
  pending_.push_back({std::move(fn), Time::frameCount() + 1, Time::timeAsDouble() + seconds});
}

void MainThread::RunDue(std::int64_t frame, double time) {
  if (pending_.empty()) return;
  // A callback may post more work; those wait for a later frame. The list of due work is
  // kept between frames so that running it allocates nothing once it has held as many.
  std::vector<Pending>& due = due_;
  due.clear();
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [&](const Pending& p) { return !(p.frame <= frame && p.time <= time); });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  for (auto& p : due) p.fn();
  due.clear();
}

}  // namespace platform
