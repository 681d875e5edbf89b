#pragma once

#include <functional>
#include <string>

#include "app/common/GameSession.h"
#include "platform/core/FrameLoop.h"

namespace stompfest {

struct WindowOptions {
  int width = 540;   // window size in screen points; the drawable may be larger on high-DPI screens
  int height = 960;
  int frames = -1;   // stop after this many frames; -1 runs until the window closes
  // When above 0, each drawn frame advances the game by exactly this much instead of the
  // clock's time since the last one: the same frames whatever the machine's speed.
  double frameSeconds = 0;
  std::string screenshotPath;  // a PNG of the last frame, at the drawable's pixel size
  bool fullscreen = false;     // goes fullscreen once the first frame is shown, as F11 does
  std::string title = "Stompfest 3D";
  // Asked after each drawn frame: a path to write that frame to as a PNG, or empty; the
  // answer (written or not) goes to captureWritten.
  std::function<std::string()> captureRequest;
  std::function<void(bool)> captureWritten;
  // Runs when the window closes, before the window and GL go: the app ends the
  // session there (engine shutdown, store closed).
  std::function<void()> onClose;
};

// Opens the game's window with an OpenGL 3.3 context, installs the front end if the
// app has not, and runs the engine frame by frame (real frame times, paced to
// Time::targetFrameRate() when vsync is off) until the window closes, the engine
// quits or the frame count is reached. Returns the process exit code: 0, or 1 when
// no window can be opened or the screenshot cannot be written.
int RunWindowed(platform::FrameLoop& engine, const WindowOptions& options);
// The same for a game session; the session is closed when the window closes.
int RunWindowed(GameSession& session, const WindowOptions& options);

// True when a display is there to open a window on.
bool DisplayAvailable();

}  // namespace stompfest
