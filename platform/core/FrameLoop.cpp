/*
 * Drives one engine: each frame advances the shared clock, then runs modules, scene callbacks,
 * posted work and routines in a fixed order. Scene builders sit in a process-wide registry that
 * outlives a loop, while the scene, routines and modules belong to the loop. Scene loads asked for
 * mid-frame wait until its end, and focus or pause changes wait for their own step, so running
 * callbacks keep the objects they work on.
 */
#include "platform/core/FrameLoop.h"

#include <map>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Time.h"

namespace platform {

namespace {
std::map<std::string, SceneBuilder>& SceneRegistry() {
  static std::map<std::string, SceneBuilder> registry;
  return registry;
}
// A frame's fixed steps may run a little early so rounding never drops one.
constexpr double kFixedStepTolerance = 1e-9;
}  // namespace

FrameLoop::FrameLoop() {
  if (current_) throw std::logic_error("only one engine may run at a time");
  current_ = this;
  RoutineScheduler::current_ = &routines_;
  Time::Reset();
  MainThread::Clear();
  Application::setFocused(true);
  scene_ = std::make_unique<Scene>("", routines_);
}

FrameLoop::~FrameLoop() {
  // The scene goes while the modules still exist, and current_ is cleared last, so teardown code
  // can still reach both.
  Shutdown();
  modules_.clear();
  MainThread::Clear();
  current_ = nullptr;
}

FrameLoop& FrameLoop::Current() {
  if (!current_) throw std::logic_error("no engine is running");
  return *current_;
}

void FrameLoop::RegisterScene(const std::string& name, SceneBuilder builder) {
  SceneRegistry()[name] = std::move(builder);
}

bool FrameLoop::HasScene(const std::string& name) { return SceneRegistry().count(name) > 0; }

void FrameLoop::ForgetScenes() { SceneRegistry() = {}; }

void FrameLoop::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("no scene named \"", name, "\"");
    return;
  }
  // Never tear the scene down under a running frame or routine body.
  if (inFrame_ || routines_.isExecuting()) {
    // Only one name is held, so the last request made during a frame wins.
    pendingScene_ = name;
    return;
  }
  LoadNow(name);
}

void FrameLoop::LoadNow(std::string name) {
  // Modules hear of the unloading while the scene's objects still exist, and routines stop before
  // the objects they may use are cleared.
  for (auto& m : modules_) m->OnSceneUnloading();
  routines_.StopEverything();
  scene_->Clear();
  scene_ = std::make_unique<Scene>(name, routines_);
  ++sceneLoads_;
  scene_->BeginBuild();
  SceneRegistry()[name](*scene_);
  scene_->EndBuild();
  for (auto& m : modules_) m->OnSceneLoaded();
}

void FrameLoop::AddModule(std::unique_ptr<FrameLoopModule> module) { modules_.push_back(std::move(module)); }

double FrameLoop::frameInterval() const {
  const int fps = Time::targetFrameRate();
  return 1.0 / (fps > 0 ? fps : 60);
}

void FrameLoop::SetApplicationFocus(bool hasFocus) { pendingAppEvents_.emplace_back(true, hasFocus); }

void FrameLoop::SetApplicationPause(bool paused) { pendingAppEvents_.emplace_back(false, paused); }

void FrameLoop::Frame(double dt) {
  if (shutDown_) return;
  auto& t = Time::state_;
  inFrame_ = true;

  // A negative step counts as zero, and a long stall is capped so that it cannot set off a flood
  // of fixed steps below.
  t.unscaledDeltaTime = std::min(std::max(dt, 0.0), t.maximumDeltaTime);
  t.unscaledTime += t.unscaledDeltaTime;
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;

  for (auto& m : modules_) m->BeginFrame();
  scene_->RunPendingStarts();

  // With both clocks at 0, a 0.02 s step and 60 frames a second at normal time scale, the first
  // frame runs no step and the second runs one.
  while (t.fixedTime + t.fixedDeltaTime <= t.time + kFixedStepTolerance) {
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    scene_->RunFixedUpdate();
    for (auto& m : modules_) m->AfterFixedUpdate();
    t.inFixedStep = false;
  }

  scene_->RunUpdate();
  for (auto& m : modules_) m->AfterUpdate();
  MainThread::RunDue(t.frameCount, t.time);
  net::HttpClient::DeliverCompleted();
  routines_.ResumeDue(t.frameCount, t.time);
  scene_->RunLateUpdate();

  if (!pendingAppEvents_.empty()) {
    // Taken out first, so a change requested by a handler waits for the next frame instead of
    // altering the list being walked.
    auto events = std::move(pendingAppEvents_);
    pendingAppEvents_.clear();
    for (auto [isFocus, value] : events) {
      if (isFocus) {
        Application::setFocused(value);
        scene_->BroadcastFocus(value);
      } else {
        scene_->BroadcastPause(value);
      }
    }
  }

  for (auto& m : modules_) m->Render();
  routines_.ResumeEndOfFrame(t.frameCount);
  for (auto& m : modules_) m->EndFrame();

  inFrame_ = false;
  scene_->FlushDestroyed();
  if (!pendingScene_.empty()) {
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadNow(name);
  }
}

void FrameLoop::RunFrames(int count) {
  // A quit request is checked between frames, so the frame that makes it still runs to its end.
  for (int i = 0; i < count && !quitRequested_; ++i) Frame(frameInterval());
}

void FrameLoop::RunSeconds(double seconds) {
  // Frames' time, not the game's: a stopped game clock must not make this run for ever.
  const double end = Time::state_.unscaledTime + seconds - 1e-9;
  while (Time::state_.unscaledTime < end && !quitRequested_) Frame(frameInterval());
}

void FrameLoop::Shutdown() {
  // Lets the destructor follow an explicit shutdown without sending the quit broadcast twice.
  if (shutDown_) return;
  shutDown_ = true;
  scene_->BroadcastQuit();
  for (auto& m : modules_) m->OnSceneUnloading();
  routines_.StopEverything();
  scene_->Clear();
}

}  // namespace platform
