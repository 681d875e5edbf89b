#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {

class Component;
class RoutineScheduler;

namespace detail {
enum class WaitKind { None, Frame, Seconds, Condition, EndOfFrame, Nested };

struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle handle;
  Component* owner = nullptr;
  std::uint64_t id = 0;
  WaitKind wait = WaitKind::None;
  std::int64_t waitFrame = 0;  // frame in which the wait began
  double deadline = 0;
  bool resumeWhen = true;  // the condition's value that ends a condition wait
  std::function<bool()> condition;
  RoutineTask* parent = nullptr;
  RoutineTask* child = nullptr;
  bool stopped = false;
  bool done = false;
};
}  // namespace detail

// Keeps every running routine and resumes each in the frame phase its wait names.
// A stopped routine never resumes; its frame is freed once no routine is executing.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  void StopEverything();

  // The routine phase (after the frame's updates) and the end-of-frame phase.
  void ResumeDue(std::int64_t frame, double time);
  void ResumeEndOfFrame(std::int64_t frame);

  std::size_t runningCount() const;
  bool isExecuting() const { return executing_ > 0; }
  bool IsRunning(RoutineHandle handle) const;

  // Used by the awaitables.
  static detail::RoutineTask& TaskOf(Routine::Handle h) { return *h.promise().task; }
  std::coroutine_handle<> BeginNested(detail::RoutineTask& parent, Routine::Handle child);
  std::coroutine_handle<> Finish(detail::RoutineTask& task);
  static RoutineScheduler* Current() { return current_; }

 private:
  friend class FrameLoop;
  detail::RoutineTask& NewTask(Component& owner, Routine::Handle handle, detail::RoutineTask* parent);
  void StopTask(detail::RoutineTask& task);
  void Resume(detail::RoutineTask& task);
  void Sweep();
  void SweepIfIdle();

  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  std::vector<std::unique_ptr<detail::RoutineTask>> spare_;
  std::vector<std::unique_ptr<detail::RoutineTask>> finishedScratch_;
  std::uint64_t nextId_ = 1;
  int executing_ = 0;  // routine bodies on the stack
  bool sweepPending_ = false;
  bool inPhase_ = false;
  bool inEndOfFrame_ = false;
  friend struct WaitForEndOfFrame;
  static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace platform
