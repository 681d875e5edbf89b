/*
 * Runs coroutines across the frame. Start gives a routine a task and runs it to its first
 * suspension; the waits record in that task what must happen, and ResumeDue or ResumeEndOfFrame
 * resumes it then. Stopping or finishing only marks a task, since its frame may still be
 * executing. Sweep later destroys the frame and returns the task to the spare pool, once no
 * routine executes and no phase is looping over the list.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

using detail::RoutineTask;
using detail::WaitKind;

namespace {
constexpr std::size_t kLeastTaskGrowth = 16;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& task : tasks_)
    if (task->handle) task->handle.destroy();
  if (current_ == this) current_ = nullptr;
}

RoutineTask& RoutineScheduler::NewTask(Component& owner, Routine::Handle handle, RoutineTask* parent) {
  if (spare_.empty()) {
    // A pool that runs dry grows by as many tasks as are running (at least a few), all at
    // once, with room in the lists for all of them: a match's busiest moment then finds
    // them made rather than allocating.
    const std::size_t total = 2 * tasks_.size() + kLeastTaskGrowth;
    tasks_.reserve(total);
    spare_.reserve(total);
    finishedScratch_.reserve(total);
    // With 10 tasks listed and none spare, total is 36, so 26 are made here.
    for (std::size_t i = tasks_.size(); i < total; ++i) spare_.push_back(std::make_unique<RoutineTask>());
  }
  std::unique_ptr<RoutineTask> task = std::move(spare_.back());
  spare_.pop_back();
  *task = RoutineTask{};
  task->scheduler = this;
  task->handle = handle;
  task->owner = &owner;
  task->id = nextId_++;
  task->parent = parent;
  // This link is how the final awaiter and the exception handler reach the task; it holds while
  // the list grows or is compacted, because the list owns tasks by pointer.
  handle.promise().task = task.get();
  ++owner.routineCount_;
  tasks_.push_back(std::move(task));
  return *tasks_.back();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
    Log::Warning("routine not started: object \"", owner.gameObject().name(), "\" is inactive");
    // Release took the frame out of the Routine, so its destructor no longer frees it.
    handle.destroy();
    return {};
  }
  RoutineTask& task = NewTask(owner, handle, nullptr);
  const RoutineHandle started{task.id};
  Resume(task);
  SweepIfIdle();
  return started;
}

void RoutineScheduler::Resume(RoutineTask& task) {
  task.wait = WaitKind::None;
  task.condition = nullptr;
  // A count rather than a flag: a routine may start another from its body, and the end of the
  // inner Resume must not allow a sweep while the outer one still runs.
  ++executing_;
  task.handle.resume();
  --executing_;
}

// Returning the child's handle runs it at once within the parent's Resume. The parent, marked
// Nested, is passed over by both phases until Finish hands control back.
std::coroutine_handle<> RoutineScheduler::BeginNested(RoutineTask& parent, Routine::Handle child) {
  RoutineTask& childTask = NewTask(*parent.owner, child, &parent);
  parent.child = &childTask;
  parent.wait = WaitKind::Nested;
  if (parent.stopped) StopTask(childTask);
  return child;
}

std::coroutine_handle<> RoutineScheduler::Finish(RoutineTask& task) {
  const bool failed = task.stopped;
  task.done = true;
  sweepPending_ = true;
  // A null owner means StopTask has already lowered the owner's count, which must drop once per
  // routine.
  if (task.owner) {
    --task.owner->routineCount_;
    task.owner = nullptr;
  }
  RoutineTask* parent = task.parent;
  if (!parent || parent->child != &task) return std::noop_coroutine();
  parent->child = nullptr;
  if (failed) {
    StopTask(*parent);
    return std::noop_coroutine();
  }
  if (parent->stopped || parent->done) return std::noop_coroutine();
  parent->wait = WaitKind::None;
  // The parent goes on within the same Resume call, so a finished child costs it no extra frame.
  return parent->handle;
}

void RoutineScheduler::StopTask(RoutineTask& task) {
  if (task.child) StopTask(*task.child);
  if (task.done || task.stopped) return;
  task.stopped = true;
  task.condition = nullptr;
  if (task.owner) {
    --task.owner->routineCount_;
    task.owner = nullptr;
  }
  sweepPending_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& task : tasks_) {
    if (task->id == handle.id) {
      StopTask(*task);
      break;
    }
  }
  SweepIfIdle();
}

void RoutineScheduler::StopAll(Component& owner) {
  if (owner.routineCount_ == 0) return;
  for (std::size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i]->owner == &owner) StopTask(*tasks_[i]);
  SweepIfIdle();
}

void RoutineScheduler::StopEverything() {
  for (auto& task : tasks_) StopTask(*task);
  SweepIfIdle();
}

void RoutineScheduler::ResumeDue(std::int64_t frame, double time) {
  inPhase_ = true;
  // Indexed, with the size read anew, because a resumed routine may append tasks and move the
  // list's storage.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    // A wait with waitFrame 7 is passed over in frame 7 and considered from frame 8, so a routine
    // started during this loop does not run twice in it.
    if (task.stopped || task.done || frame <= task.waitFrame) continue;
    bool due = false;
    switch (task.wait) {
      case WaitKind::Frame: due = true; break;
      case WaitKind::Seconds: due = time >= task.deadline; break;
      case WaitKind::Condition: due = task.condition() == task.resumeWhen; break;
      default: break;
    }
    // The condition may have stopped this very routine.
    if (due && !task.stopped) Resume(task);
  }
  inPhase_ = false;
  SweepIfIdle();
}

void RoutineScheduler::ResumeEndOfFrame(std::int64_t frame) {
  inPhase_ = true;
  inEndOfFrame_ = true;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    // A wait made earlier in frame 7 has waitFrame 7 and resumes now; one made during this phase
    // has 8, so a routine looping on WaitForEndOfFrame runs once a frame.
    if (task.stopped || task.done || task.wait != WaitKind::EndOfFrame || frame < task.waitFrame) continue;
    Resume(task);
  }
  inEndOfFrame_ = false;
  inPhase_ = false;
  SweepIfIdle();
}

void RoutineScheduler::SweepIfIdle() {
  if (sweepPending_ && executing_ == 0 && !inPhase_) Sweep();
}

void RoutineScheduler::Sweep() {
  sweepPending_ = false;
  auto& finished = finishedScratch_;
  finished.clear();
  // Keeps the running ones in order without the scratch buffer a stable partition
  // would allocate on every sweep.
  std::size_t kept = 0;
  for (auto& task : tasks_) {
    if (task->stopped || task->done)
      finished.push_back(std::move(task));
    else if (&tasks_[kept++] != &task)
      tasks_[kept - 1] = std::move(task);
  }
  // For A, a finished B, and C, B went to finished and C moved into slot 1, so the slots cut off
  // here hold only emptied pointers.
  tasks_.resize(kept);
  for (auto& task : finished) {
    // Freeing a frame may run destructors that start or stop routines; the task
    // list is already consistent by then.
    Routine::Handle handle = std::exchange(task->handle, {});
    if (handle) handle.destroy();
    spare_.push_back(std::move(task));
  }
  finished.clear();
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !(t->stopped || t->done); }));
}

// Ids come from a rising counter, so the handle of a swept routine does not match a later one that
// reuses its task.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& task : tasks_)
    if (task->id == handle.id) return !(task->stopped || task->done);
  return false;
}

}  // namespace platform
