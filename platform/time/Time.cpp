/*
 * Holds the engine clock's shared state; a fixed step must be positive.
 */
#include "platform/time/Time.h"

namespace platform {

void Time::setFixedDeltaTime(float seconds) {
  if (seconds > 0) state_.fixedDeltaTime = seconds;
}

detail::TimeState Time::state_{};

void Time::Reset() { state_ = detail::TimeState{}; }

}  // namespace platform
