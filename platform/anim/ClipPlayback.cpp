/*
 * Moves a clip's normalised time forward and sends the events in the interval covered. The
 * interval excludes its beginning and includes its end, so an event on the border of two steps
 * fires once; includeStart_ lets in the beginning for the first step after Start. Starts are
 * counted so that Advance can tell when a receiver has restarted the playback.
 */
#include "platform/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// A huge step (a long pause) still fires each pass's events, up to this many passes.
constexpr double kMostPassesPerStep = 64.0;
}  // namespace

float ClipPlayback::poseTime() const {
  if (!clip_) return 0.0f;
  if (clip_->loop) return static_cast<float>(time_ - std::floor(time_));
  return static_cast<float>(std::clamp(time_, 0.0, 1.0));
}

bool ClipPlayback::finished() const { return clip_ && !clip_->loop && time_ >= 1.0; }

void ClipPlayback::Start(const AnimationClip& clip, double normalizedTime) {
  clip_ = &clip;
  time_ = normalizedTime;
  includeStart_ = true;
  ++starts_;
}

void ClipPlayback::Skip(double seconds) {
  if (!clip_) return;
  // A 2-second clip at speed 1 gains 0.5 per second; a clip of no length gets a huge rate instead
  // of a division by zero.
  const double rate = clip_->length > 0.0f ? clip_->speed / clip_->length : 1e9;
  time_ += std::max(0.0, seconds * rate);
  includeStart_ = false;
}

void ClipPlayback::Advance(double seconds, GameObject& object) {
  if (!clip_) return;
  const AnimationClip& clip = *clip_;
  const double from = time_;
  const double rate = clip.length > 0.0f ? clip.speed / clip.length : 1e9;
  double to = from + std::max(0.0, seconds * rate);
  // A loop standing at 2.5 can get to 66 at most in one step.
  if (clip.loop) to = std::min(to, std::floor(from) + kMostPassesPerStep);
  // Stored before events go out, so a receiver reads the new time and a restart by it is not
  // overwritten.
  time_ = to;
  const bool includeStart = includeStart_;
  includeStart_ = false;
  if (clip.events.empty()) return;

  const std::uint32_t run = starts_;
  auto passed = [&](double at) { return (at > from || (includeStart && at == from)) && at <= to; };
  auto fire = [&](const AnimationEventDef& e) {
    AnimatorSystem::SendEvent(object, e.name);
    return starts_ == run && object.activeInHierarchy();
  };
  if (clip.loop) {
    // From 1.8 to 3.1, an event at 0.9 is tried at 1.9, 2.9 and 3.9, and the first two fire.
    for (double pass = std::floor(from); pass <= std::floor(to); ++pass)
      for (const AnimationEventDef& e : clip.events)
        if (passed(pass + e.normalizedTime) && !fire(e)) return;
    return;
  }
  // A clip that does not loop has one pass; time beyond its end passes nothing.
  const double last = std::min(to, 1.0);
  for (const AnimationEventDef& e : clip.events) {
    const double at = e.normalizedTime;
    if ((at > from || (includeStart && at == from)) && at <= last && !fire(e)) return;
  }
}

}  // namespace platform
