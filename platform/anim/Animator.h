#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/scene/Component.h"

namespace platform {

// The state an Animator layer is in, as the renderer and game code read it.
class AnimatorStateInfo {
 public:
  bool IsName(std::string_view name) const { return clip_ && clip_->name == name; }
  const std::string& name() const;
  // Unwrapped: a looping state's whole part counts its passes.
  float normalizedTime() const { return normalizedTime_; }
  // Where the pose stands within the clip, 0 … 1.
  float poseTime() const { return poseTime_; }
  float length() const { return clip_ ? clip_->length : 0.0f; }
  bool loop() const { return clip_ && clip_->loop; }

 private:
  friend class Animator;
  const AnimationClip* clip_ = nullptr;
  float normalizedTime_ = 0.0f;
  float poseTime_ = 0.0f;
};

// The stand-in for the phone engine's animator: a controller's named states with
// clip lengths, played by name, advancing with engine time after the frame's updates
// (through the AnimatorSystem module). Clip events reach the AnimationEventReceiver
// components of this object, once per pass. Activating the object puts each layer in
// its default state, unless a state was played while it was inactive.
class Animator : public Component {
 public:
  // Play's default start: keep a state that is already playing, else start at 0.
  static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  void setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
  float speed() const { return speed_; }
  void setSpeed(float value) {
    Wake();
    speed_ = value;
  }

  // Plays the state on `layer` (-1: the first layer that has it) from the normalised
  // time; an unknown name only logs a warning. Playing starts in the next frame.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kDefaultTime);
  // Back to the start of the current states; their start events fire again.
  void Rewind();
  // Holds the pose; Play goes on.
  void Stop();
  bool isPlaying() const { return playing_; }

  int layerCount() const { return static_cast<int>(layers_.size()); }
  bool HasState(int layer, std::string_view name) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  struct Layer {
    ClipPlayback playback;
    std::int64_t startedInFrame = -1;
  };
  void Advance(float dt, std::int64_t frame);
  void EnterDefaultStates();
  // Whether no current clip has an event to send, so that only a reader needs its time.
  bool quiet() const;
  // Brings the time of a resting animator up to the system's clock, back in the step.
  void Wake() const;

  std::shared_ptr<const AnimatorController> controller_;
  mutable std::vector<Layer> layers_;
  std::size_t systemIndex_ = static_cast<std::size_t>(-1);
  // Where the system's clock stood when it stopped stepping this quiet animator, or below
  // zero while it is stepped. Times are caught up when read or changed.
  mutable double restingSince_ = -1;
  float speed_ = 1.0f;
  bool playing_ = false;
  bool enterDefaultsOnEnable_ = true;
};

}  // namespace platform
