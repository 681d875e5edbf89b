#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "platform/core/FrameLoop.h"

namespace stompfest {

// How long a launch took, in wall seconds from the program's start: to its first frame
// (in a window, the first one shown) and to the game being ready for the player (the
// main scene built and its first screen up).
struct StartUpTimes {
  double firstFrameSeconds = 0;
  double readySeconds = 0;
};

// When this process was started, on the steady clock: what the dynamic loader and the
// libraries' own start-up did before main counts towards the launch. Read from the
// kernel's record of the process (to its clock tick, so a little early rather than
// late); now, where that record cannot be read.
std::chrono::steady_clock::time_point ProcessLaunchTime();

// Watches the frames from the program's start and reports once, when the game is ready.
class StartUpReportModule : public platform::FrameLoopModule {
 public:
  using Clock = std::chrono::steady_clock;
  StartUpReportModule(Clock::time_point launch, std::function<void(const StartUpTimes&)> onReady)
      : launch_(launch), onReady_(std::move(onReady)) {}

  void EndFrame() override;

 private:
  double Since() const { return std::chrono::duration<double>(Clock::now() - launch_).count(); }

  Clock::time_point launch_;
  std::function<void(const StartUpTimes&)> onReady_;
  std::optional<double> firstFrame_;
  bool reported_ = false;
};

}  // namespace stompfest
