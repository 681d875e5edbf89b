#pragma once

#include "app/common/GameSession.h"

namespace stompfest {

struct WindowOptions {
  int width = 540;
  int height = 960;
  int frames = -1;  // stop after this many frames; -1 runs until the window closes
};

// Opens the game's window and runs the session's engine at the target frame rate
// until the window closes. Returns the process exit code.
int RunWindowed(GameSession& session, const WindowOptions& options);

// True when a display is there to open a window on.
bool DisplayAvailable();

}  // namespace stompfest
