/*
 * Builds a clip's event list by sorted insertion; upper_bound places a new event after those of
 * equal time, so ties keep the order they were added in.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace platform {

AnimationClip& AnimationClip::WithEvent(float at, std::string eventName) {
  AnimationEventDef event{at, std::move(eventName)};
  const auto place = std::upper_bound(events.begin(), events.end(), at,
                                      [](float t, const AnimationEventDef& e) { return t < e.normalizedTime; });
  events.insert(place, std::move(event));
  return *this;
}

}  // namespace platform
