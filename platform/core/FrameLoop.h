#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Scene.h"

namespace platform {

// A part of the engine that takes its turn in the frame (physics, input, renderer,
// audio). Modules live as long as the engine; the frame loop calls them in the order
// they were added.
class FrameLoopModule {
 public:
  virtual ~FrameLoopModule() = default;
  virtual void BeginFrame() {}         // input: before anything of the frame runs
  virtual void AfterFixedUpdate() {}   // the physics step and its callbacks
  virtual void AfterUpdate() {}        // tweens and animators advance here
  virtual void Render() {}             // after LateUpdate
  virtual void EndFrame() {}           // after the end-of-frame routines
  virtual void OnSceneUnloading() {}   // before every object of the scene goes
  virtual void OnSceneLoaded() {}
};

using SceneBuilder = std::function<void(Scene&)>;

// The frame loop. One engine runs at a time (Current()); it owns the scene and the
// routines and advances engine time. The window driver feeds it real frame times;
// the headless driver (RunFrames, RunSeconds) a virtual clock.
//
// A frame: modules' BeginFrame → pending Start calls → 0..n fixed steps, each all
// FixedUpdate then the modules' AfterFixedUpdate → all Update → the modules'
// AfterUpdate → main-thread work (posted callbacks, then finished HTTP requests) →
// routines → all LateUpdate → focus and pause changes → Render → end-of-frame
// routines → EndFrame → destruction and scene loads that were asked for.
class FrameLoop {
 public:
  FrameLoop();
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  static FrameLoop& Current();
  static bool HasCurrent() { return current_ != nullptr; }

  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return routines_; }

  // Scenes are builder functions registered by name. Loading replaces the whole
  // scene; asked for during a frame it happens when the frame ends.
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  // No scene registered, as at start.
  static void ForgetScenes();
  void LoadScene(const std::string& name);
  void ReloadScene() { LoadScene(scene_->name()); }
  std::int64_t sceneLoadCount() const { return sceneLoads_; }

  void AddModule(std::unique_ptr<FrameLoopModule> module);
  template <class T>
  T* FindModule() const {
    for (const auto& m : modules_)
      if (auto* typed = dynamic_cast<T*>(m.get())) return typed;
    return nullptr;
  }

  // One frame of dt seconds of engine time.
  void Frame(double dt);
  // The headless driver: frames at the target frame rate (60 when unpaced).
  void RunFrames(int count);
  void RunSeconds(double seconds);
  double frameInterval() const;

  // Focus and pause changes reach every component during the next frame.
  void SetApplicationFocus(bool hasFocus);
  void SetApplicationPause(bool paused);
  // Ends the run: OnApplicationQuit, then the scene goes.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void Shutdown();

 private:
  void LoadNow(std::string name);  // by value: the old scene, which may own the text, goes first

  RoutineScheduler routines_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<FrameLoopModule>> modules_;
  std::string pendingScene_;
  std::vector<std::pair<bool, bool>> pendingAppEvents_;  // (isFocus, value)
  std::int64_t sceneLoads_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  static inline FrameLoop* current_ = nullptr;
};

}  // namespace platform
