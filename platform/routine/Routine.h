#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

#include "platform/routine/RoutineHandle.h"

namespace platform {

namespace detail {
struct RoutineTask;
}

// A routine: a coroutine that runs on the frame loop. Write one as a function
// returning Routine and co_await the waits below; start it with
// Component::StartCoroutine. Awaiting another Routine runs it nested: it starts at
// once, and the caller goes on when it has finished.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  struct NestedAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{std::exchange(handle_, {})}; }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle Release() { return std::exchange(handle_, {}); }
  Handle handle_;
};

// Resumes in the next frame's routine phase.
struct WaitForFrame {
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

// Resumes in the first frame whose engine time has reached now + seconds.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

// Resumes after the frame has been drawn (this frame, unless already past that point).
struct WaitForEndOfFrame {
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

// Goes on at once when the condition already holds; otherwise checks it in each
// frame's routine phase.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() { return !condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

}  // namespace platform
