#pragma once

#include "platform/core/FrameLoop.h"

namespace platform {

// Opens the sound device (when asked and present) and, once it is open, synthesises
// every clip at start-up; closes the device when the engine goes.
class AudioModule : public FrameLoopModule {
 public:
  explicit AudioModule(bool openDevice);
  ~AudioModule() override;
};

}  // namespace platform
