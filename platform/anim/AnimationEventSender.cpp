/*
 * Passes an animation event's name to the handler, or drops it when there is none.
 */
#include "platform/anim/AnimationEventSender.h"

namespace platform {

void AnimationEventSender::EventHandler(const std::string& type) {
  if (AnimationEventHandler* target = handler_.get()) target->AnimationEvent(type);
}

}  // namespace platform
