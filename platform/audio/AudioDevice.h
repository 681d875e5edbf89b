#pragma once

#include <string>

namespace platform {

// The sound device through SDL2_mixer. A machine without one (CI, a server) is
// normal: Open logs a line and everything plays silently.
class AudioDevice {
 public:
  static bool Open();
  static void Close();
  static bool isOpen() { return open_; }
  // Rises with every open, so clips know their chunks belong to an old device.
  static int generation() { return generation_; }
  // A mixer channel of its own for each audio source.
  static int AllocateChannel();

 private:
  static inline bool open_ = false;
  static inline int generation_ = 0;
  static inline int channels_ = 0;
};

}  // namespace platform
