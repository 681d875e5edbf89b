#include "platform/core/MainThread.h"

#include <algorithm>
#include <cstddef>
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
  // A callback may post more work; those wait for a later frame. The due work moves to a
  // list kept between frames, the rest closes up in order (a stable partition by hand:
  // the library's takes a temporary buffer each time), so running it allocates nothing
  // once the lists have held as many.
  std::vector<Pending>& due = due_;
  due.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    Pending& p = pending_[i];
    if (p.frame <= frame && p.time <= time) {
      due.push_back(std::move(p));
    } else {
      if (kept != i) pending_[kept] = std::move(p);
      ++kept;
    }
  }
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
  for (auto& p : due) p.fn();
  due.clear();
}

}  // namespace platform
