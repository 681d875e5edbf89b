#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/scene/Component.h"

namespace platform {

// The legacy-style animation player (user-interface clips by name): one clip plays
// at a time. Playing the clip that already plays goes on without rewinding; a clip
// that does not loop stops at its end and rewinds. Clip events reach the
// AnimationEventReceiver components of this object, once per pass.
class Animation : public Component {
 public:
  // Adds or replaces the clip of that name; the first one added is the default clip.
  void AddClip(AnimationClip clip);
  bool HasClip(std::string_view name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }
  const AnimationClip& GetClip(int index) const { return clips_[static_cast<std::size_t>(index)]; }
  // The default clip's name.
  const std::string& clip() const;
  void setClip(std::string_view name);
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool value) { playAutomatically_ = value; }

  // False when there is no such clip. Playing starts in the next frame.
  bool Play();
  bool Play(std::string_view name);
  // Stops and rewinds.
  void Stop();
  void Stop(std::string_view name);
  // Back to the start; a playing clip goes on playing from there.
  void Rewind();
  void Rewind(std::string_view name);
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const;

  // The clip last played (or null) and where its pose stands, 0 … 1.
  const AnimationClip* currentClip() const { return playback_.clip(); }
  float poseTime() const { return playback_.poseTime(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  const AnimationClip* Find(std::string_view name) const;
  void Advance(float dt, std::int64_t frame);

  std::deque<AnimationClip> clips_;  // stable addresses: the playback points into it
  ClipPlayback playback_;
  std::size_t defaultClip_ = 0;
  std::size_t systemIndex_ = static_cast<std::size_t>(-1);
  std::int64_t startedInFrame_ = -1;
  bool playAutomatically_ = true;
  bool playing_ = false;
};

}  // namespace platform
