#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace platform {

// Plays one clip at a time on a mixer channel of its own: playing a new clip cuts
// the one that is sounding. Without a sound device it keeps time all the same, so
// isPlaying and clip() answer as they would with sound.
class AudioSource : public Component {
 public:
  void OnDisable() override { Stop(); }

  const AudioClipPtr& clip() const { return clip_; }
  void setClip(AudioClipPtr c) { clip_ = std::move(c); }
  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = v < 0 ? 0 : v > 1 ? 1 : v; }
  bool mute() const { return mute_; }
  void setMute(bool m) { mute_ = m; }

  void Play();
  void PlayClip(AudioClipPtr c) {
    clip_ = std::move(c);
    Play();
  }
  void Stop();
  bool isPlaying() const;
  int playCount() const { return playCount_; }

 private:
  AudioClipPtr clip_;
  float volume_ = 1;
  bool mute_ = false;
  int channel_ = -1;
  double startedAt_ = -1;
  int playCount_ = 0;
};

}  // namespace platform
