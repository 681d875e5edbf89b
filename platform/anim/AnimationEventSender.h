#pragma once

#include <string>

#include "platform/anim/AnimationEventHandler.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {

// Sits on an animated object and forwards its animation events to a handler
// elsewhere (a screen, a character).
class AnimationEventSender : public Component, public AnimationEventReceiver {
 public:
  AnimationEventHandler* handler() const { return handler_.get(); }
  void setHandler(AnimationEventHandler* value) { handler_ = Ref<AnimationEventHandler>(value); }

  void EventHandler(const std::string& type);
  void OnAnimationEvent(const std::string& name) override { EventHandler(name); }

 private:
  Ref<AnimationEventHandler> handler_;
};

}  // namespace platform
