#pragma once

#include "platform/core/Engine.h"

namespace platform {

// Opens the sound device (when asked and present) and synthesises every clip at
// start-up; closes the device when the engine goes.
class AudioModule : public EngineModule {
 public:
  explicit AudioModule(bool openDevice);
  ~AudioModule() override;
};

}  // namespace platform
