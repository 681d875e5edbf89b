#pragma once

#include <string>

namespace platform {

// A component that hears the animation events of the animator or animation player
// on its own object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

}  // namespace platform
