#pragma once

#include <cstdint>

#include "platform/anim/AnimationClip.h"

namespace platform {

class GameObject;

// One clip playing: its unwrapped normalised time (a looping clip counts its passes
// in the whole part) and the events it passes as it advances. Each event fires once
// per pass; an event at the very start fires when the clip starts there.
class ClipPlayback {
 public:
  const AnimationClip* clip() const { return clip_; }
  double normalizedTime() const { return time_; }
  // Where the pose stands within the clip: the fraction of the pass for a loop,
  // at most 1 otherwise.
  float poseTime() const;
  bool finished() const;  // a clip that does not loop has reached its end

  void Start(const AnimationClip& clip, double normalizedTime);
  void Rewind() { Start(*clip_, 0.0); }
  void Clear() { clip_ = nullptr; }
  // Moves on by `seconds`, sending the events passed to `object`'s receivers; stops
  // early when a receiver restarts this playback or deactivates the object.
  void Advance(double seconds, GameObject& object);
  // Moves on by `seconds` in one go, for a clip without events (nothing is sent).
  void Skip(double seconds);
  std::uint32_t startCount() const { return starts_; }

 private:
  const AnimationClip* clip_ = nullptr;
  double time_ = 0.0;
  bool includeStart_ = true;
  std::uint32_t starts_ = 0;
};

}  // namespace platform
