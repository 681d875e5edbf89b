#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

// A named event of a clip at a normalised time (0 at the start, 1 at the end).
struct AnimationEventDef {
  float normalizedTime = 0.0f;
  std::string name;
};

// A clip as the stand-in animator knows it: a length, whether it loops, and its
// events. What it moves is the renderer's business.
struct AnimationClip {
  AnimationClip() = default;
  AnimationClip(std::string clipName, float clipLength, bool looping)
      : name(std::move(clipName)), length(clipLength), loop(looping) {}

  // Adds an event, keeping them in time order.
  AnimationClip& WithEvent(float at, std::string eventName);

  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimationEventDef> events;
};

}  // namespace platform
