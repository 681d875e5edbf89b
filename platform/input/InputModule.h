#pragma once

#include "platform/core/Engine.h"

namespace platform {

// Applies the queued device input at the start of every frame.
class InputModule : public EngineModule {
 public:
  InputModule();
  ~InputModule() override;
  void BeginFrame() override;
};

}  // namespace platform
