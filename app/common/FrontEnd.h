#pragma once

#include "platform/core/FrameLoop.h"

namespace stompfest {

struct FrontEndOptions {
  bool headless = false;  // no renderer and no sound device; input and UI still run
  bool audio = true;      // open the sound device (when not headless)
};

// Adds the front end's engine modules (input, sound, renderer) to the engine once;
// a second call adds nothing. The renderer waits idle until the window driver gives
// it a GL context.
void InstallFrontEnd(platform::FrameLoop& engine, const FrontEndOptions& options);

}  // namespace stompfest
