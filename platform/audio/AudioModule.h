#pragma once

#include "platform/core/FrameLoop.h"

namespace platform {

// Opens the sound device (when asked and present) once the first frame is drawn and,
// once it is open, synthesises every clip; closes the device when the engine goes.
// Opening a device (the sound server's client, ALSA's configuration) takes a tenth of a
// second or more, which the launch's first picture does not wait for; until then a
// sound plays silently, as without a device.
class AudioModule : public FrameLoopModule {
 public:
  explicit AudioModule(bool openDevice) : openDevice_(openDevice) {}
  ~AudioModule() override;

  void EndFrame() override;

 private:
  bool openDevice_;
};

}  // namespace platform
