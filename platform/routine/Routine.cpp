#include "platform/routine/Routine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "platform/core/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Component.h"
#include "platform/time/Time.h"

namespace platform {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// Pooled under the sanitizer too, so that a build with it allocates as the game does; a
// frame in the pool is poisoned, so a use after its routine ended is still reported.
void Poison(void* frame, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(frame, bytes); }
void Unpoison(void* frame, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(frame, bytes); }
bool IsPoisoned(void* frame) { return __asan_address_is_poisoned(frame) != 0; }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
bool IsPoisoned(void*) { return false; }
#endif
// Free frames a size class holds without its list growing.
constexpr std::size_t kFreeListRoom = 64;
constexpr std::size_t kLeastFrameGrowth = 32;

// Routine frames are reused by size class, so starting routines during play does
// not go to the heap once the pool is warm.
class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB

  FramePool() {
    for (auto& list : free_) list.reserve(kFreeListRoom);
  }

  void* Allocate(std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) return ::operator new(size);
    auto& list = free_[cls];
    if (list.empty()) {
      // A class that runs dry makes as many frames as it has out (at least a few), all at
      // once: a match's busiest moment then finds them made rather than allocating.
      const std::size_t made = std::max(kLeastFrameGrowth, out_[cls]);
      list.reserve(out_[cls] + made);
      for (std::size_t i = 0; i < made; ++i) {
        void* frame = ::operator new(cls * kGranule);
        Poison(frame, cls * kGranule);
        list.push_back(frame);
      }
    }
    void* frame = list.back();
    list.pop_back();
    Unpoison(frame, cls * kGranule);
    ++out_[cls];
    return frame;
  }

  void Release(void* frame, std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) {
      ::operator delete(frame);
      return;
    }
    if (IsPoisoned(frame)) {
      // Already in the pool: a frame destroyed twice would be handed out twice.
      Log::Error("a routine frame was released twice");
      std::abort();
    }
    Poison(frame, cls * kGranule);
    free_[cls].push_back(frame);
    --out_[cls];
  }

  ~FramePool() {
    for (std::size_t cls = 0; cls < kClasses; ++cls)
      for (void* frame : free_[cls]) {
        Unpoison(frame, cls * kGranule);
        ::operator delete(frame);
      }
  }

 private:
  std::array<std::vector<void*>, kClasses> free_;
  std::array<std::size_t, kClasses> out_{};  // frames handed out, per class
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Pool().Allocate(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) { Pool().Release(frame, size); }

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("a routine stopped on an exception: ", what);
  if (task) task->stopped = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  // Never started: the body has not run, so the frame can go.
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  detail::RoutineTask* task = finished.promise().task;
  if (!task) return std::noop_coroutine();
  return task->scheduler->Finish(*task);
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) {
  detail::RoutineTask& task = RoutineScheduler::TaskOf(parent);
  return task.scheduler->BeginNested(task, std::exchange(child, {}));
}

void WaitForFrame::await_suspend(Routine::Handle h) {
  auto& task = RoutineScheduler::TaskOf(h);
  task.wait = detail::WaitKind::Frame;
  task.waitFrame = Time::frameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
  auto& task = RoutineScheduler::TaskOf(h);
  task.wait = detail::WaitKind::Seconds;
  task.waitFrame = Time::frameCount();
  task.deadline = Time::timeAsDouble() + seconds;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) {
  auto& task = RoutineScheduler::TaskOf(h);
  task.wait = detail::WaitKind::EndOfFrame;
  task.waitFrame = Time::frameCount() + (task.scheduler->inEndOfFrame_ ? 1 : 0);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto& task = RoutineScheduler::TaskOf(h);
  task.wait = detail::WaitKind::Condition;
  task.waitFrame = Time::frameCount();
  task.resumeWhen = true;
  task.condition = std::move(condition);
}

void WaitWhile::await_suspend(Routine::Handle h) {
  auto& task = RoutineScheduler::TaskOf(h);
  task.wait = detail::WaitKind::Condition;
  task.waitFrame = Time::frameCount();
  task.resumeWhen = false;
  task.condition = std::move(condition);
}

}  // namespace platform
