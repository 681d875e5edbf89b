#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace platform {

// The base of components that react to named animation events; an
// AnimationEventSender on the animated object forwards them here.
class AnimationEventHandler : public Component {
 public:
  virtual void AnimationEvent(const std::string& /*type*/) {}
};

}  // namespace platform
