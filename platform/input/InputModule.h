#pragma once

#include "platform/core/FrameLoop.h"

namespace platform {

// Applies the queued device input at the start of every frame.
class InputModule : public FrameLoopModule {
 public:
  InputModule();
  ~InputModule() override;
  void BeginFrame() override;
};

}  // namespace platform
