/*
 * Keeps a list of named clips and plays one of them through a single ClipPlayback. Play picks the
 * clip and starts the playback, OnEnable puts the player on the AnimatorSystem's list, and the
 * system then calls Advance with the frame's time. Play and Rewind note the current frame, and
 * Advance skips that frame, so the first step comes in the next one.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {

void Animation::AddClip(AnimationClip clip) {
  for (AnimationClip& existing : clips_) {
    if (existing.name == clip.name) {
      // Assigned in place, so the element keeps its address and its index, on which playback_ and
      // defaultClip_ rely.
      existing = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

const AnimationClip* Animation::Find(std::string_view name) const {
  for (const AnimationClip& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

bool Animation::HasClip(std::string_view name) const { return Find(name) != nullptr; }

const std::string& Animation::clip() const {
  static const std::string none;
  return defaultClip_ < clips_.size() ? clips_[defaultClip_].name : none;
}

void Animation::setClip(std::string_view name) {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) defaultClip_ = i;
}

bool Animation::Play() { return Play(clip()); }

bool Animation::Play(std::string_view name) {
  const AnimationClip* c = Find(name);
  if (!c) return false;
  if (playing_ && playback_.clip() == c) return true;
  playback_.Start(*c, 0.0);
  startedInFrame_ = Time::frameCount();
  playing_ = true;
  return true;
}

void Animation::Stop() {
  playing_ = false;
  // Rewind dereferences the clip, so it needs one; it also counts as a start, which ends an event
  // pass under way in the playback.
  if (playback_.clip()) playback_.Rewind();
}

void Animation::Stop(std::string_view name) {
  if (playback_.clip() && playback_.clip()->name == name) Stop();
}

void Animation::Rewind() {
  if (!playback_.clip()) return;
  playback_.Rewind();
  startedInFrame_ = Time::frameCount();
}

void Animation::Rewind(std::string_view name) {
  if (playback_.clip() && playback_.clip()->name == name) Rewind();
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ && playback_.clip() && playback_.clip()->name == name;
}

void Animation::OnEnable() {
  if (AnimatorSystem* system = AnimatorSystem::Current()) {
    system->Add(*this);
  } else {
    AnimatorSystem::ReportMissing();
  }
  if (playAutomatically_ && !playing_ && !clips_.empty()) Play();
}

void Animation::OnDisable() {
  if (AnimatorSystem* system = AnimatorSystem::Current()) system->Remove(*this);
  Stop();
}

void Animation::Advance(float dt, std::int64_t frame) {
  if (!playing_ || startedInFrame_ == frame) return;
  // A receiver may call Play or Rewind from within the step; the count then differs and the
  // restarted clip is not stopped here.
  const std::uint32_t run = playback_.startCount();
  playback_.Advance(dt, gameObject());
  if (playback_.startCount() == run && playing_ && playback_.finished()) Stop();
}

}  // namespace platform
