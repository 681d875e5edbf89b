#pragma once

#include <cstdint>

namespace platform {

namespace detail {
struct TimeState {
  double time = 0;
  double deltaTime = 0;
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  double fixedTime = 0;
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = -1;
  bool vSync = true;
};
}  // namespace detail

// Engine time, as the game reads it. The frame loop is the only writer.
// Inside a fixed step, time() and deltaTime() report the fixed clock, as the game's
// physics code expects.
class Time {
 public:
  static float time() { return static_cast<float>(state_.inFixedStep ? state_.fixedTime : state_.time); }
  static double timeAsDouble() { return state_.inFixedStep ? state_.fixedTime : state_.time; }
  static float deltaTime() { return static_cast<float>(state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime); }
  static float fixedDeltaTime() { return static_cast<float>(state_.fixedDeltaTime); }
  static void setFixedDeltaTime(float seconds);
  static float fixedTime() { return static_cast<float>(state_.fixedTime); }
  // The clock that keeps running while the game's is scaled or stopped: what is drawn
  // over a paused game (an advertisement, a pause screen) counts on it.
  static float unscaledDeltaTime() { return static_cast<float>(state_.unscaledDeltaTime); }
  static float unscaledTime() { return static_cast<float>(state_.unscaledTime); }
  static double unscaledTimeAsDouble() { return state_.unscaledTime; }
  // How fast the game's clock runs against the frames' real (or virtual) time: 0 stops
  // time(), deltaTime() and the fixed steps; frames, input and drawing go on.
  static float timeScale() { return static_cast<float>(state_.timeScale); }
  static void setTimeScale(float scale) { state_.timeScale = scale > 0 ? scale : 0; }
  // Longest frame the clock accepts; a longer pause is cut to this.
  static float maximumDeltaTime() { return static_cast<float>(state_.maximumDeltaTime); }
  static std::int64_t frameCount() { return state_.frameCount; }
  static bool inFixedStep() { return state_.inFixedStep; }

  // Frame pacing: the window driver waits to meet the target; -1 runs unpaced.
  static int targetFrameRate() { return state_.targetFrameRate; }
  static void setTargetFrameRate(int fps) { state_.targetFrameRate = fps; }
  static bool vSync() { return state_.vSync; }
  static void setVSync(bool on) { state_.vSync = on; }

  // Back to the state of a freshly started engine.
  static void Reset();

 private:
  friend class FrameLoop;
  static detail::TimeState state_;
};

}  // namespace platform
