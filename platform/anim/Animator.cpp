/*
 * Runs one ClipPlayback per controller layer, started by name or from the layer's default state
 * and stepped by the AnimatorSystem. The system may take a quiet animator off its list and note
 * its clock in restingSince_; the layer times are then out of date until Wake catches them up and
 * lists the animator again. So Play, Rewind, Stop and the state reader call Wake before they touch
 * the playbacks.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {

const std::string& AnimatorStateInfo::name() const {
  static const std::string none;
  return clip_ ? clip_->name : none;
}

void Animator::setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  Wake();
  controller_ = std::move(controller);
  // One playback per controller layer, so an index valid in the controller is valid in layers_
  // too.
  layers_.assign(controller_ ? static_cast<std::size_t>(controller_->layerCount()) : 0u, Layer{});
  EnterDefaultStates();
}

void Animator::EnterDefaultStates() {
  playing_ = false;
  if (!controller_) return;
  for (int i = 0; i < layerCount(); ++i) {
    const AnimatorController::Layer& def = controller_->layer(i);
    Layer& layer = layers_[static_cast<std::size_t>(i)];
    layer.playback.Clear();
    if (def.states.empty()) continue;
    layer.playback.Start(def.states[static_cast<std::size_t>(def.defaultState)], 0.0);
    layer.startedInFrame = Time::frameCount();
    playing_ = true;
  }
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!controller_) {
    Log::Warning("animator on \"", name(), "\" has no controller to play \"", stateName, "\"");
    return;
  }
  // An unknown name gives -1 here, which FindState answers with null, so both cases end in the
  // warning below.
  const int index = layer < 0 ? controller_->FindLayerOf(stateName) : layer;
  const AnimationClip* state = controller_->FindState(index, stateName);
  if (!state) {
    Log::Warning("animator on \"", name(), "\" has no state \"", stateName, "\"");
    return;
  }
  Layer& target = layers_[static_cast<std::size_t>(index)];
  // Keeps the played state through a later OnEnable, which would otherwise enter the defaults;
  // OnDisable sets the flag again.
  enterDefaultsOnEnable_ = false;
  Wake();
  if (normalizedTime == kDefaultTime && playing_ && target.playback.clip() == state) return;
  target.playback.Start(*state, normalizedTime == kDefaultTime ? 0.0 : normalizedTime);
  target.startedInFrame = Time::frameCount();
  playing_ = true;
}

void Animator::Rewind() {
  Wake();
  for (Layer& layer : layers_) {
    if (!layer.playback.clip()) continue;
    layer.playback.Rewind();
    layer.startedInFrame = Time::frameCount();
  }
}

void Animator::Stop() {
  // Must come before playing_ is cleared, since Wake adds the rested time only while it is set.
  Wake();
  playing_ = false;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  return controller_ && controller_->FindState(layer, stateName);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  Wake();
  const ClipPlayback& playback = layers_[static_cast<std::size_t>(layer)].playback;
  info.clip_ = playback.clip();
  info.normalizedTime_ = static_cast<float>(playback.normalizedTime());
  info.poseTime_ = playback.poseTime();
  return info;
}

void Animator::OnEnable() {
  if (enterDefaultsOnEnable_) EnterDefaultStates();
  if (AnimatorSystem* system = AnimatorSystem::Current()) {
    system->Add(*this);
  } else {
    AnimatorSystem::ReportMissing();
  }
}

void Animator::OnDisable() {
  // Wake lists a resting animator again, so Remove has to follow it; a rest left open would count
  // the disabled time on the next Wake.
  Wake();
  if (AnimatorSystem* system = AnimatorSystem::Current()) system->Remove(*this);
  enterDefaultsOnEnable_ = true;
}

void Animator::Advance(float dt, std::int64_t frame) {
  if (!playing_) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& layer = layers_[i];
    if (layer.startedInFrame == frame) continue;
    layer.playback.Advance(static_cast<double>(dt) * speed_, gameObject());
    // An event receiver may have switched the object off or stopped the animator; the remaining
    // layers then hold their time.
    if (!gameObject().activeInHierarchy() || !playing_) return;
  }
}

bool Animator::quiet() const {
  if (!playing_) return true;
  for (const Layer& layer : layers_)
    if (const AnimationClip* clip = layer.playback.clip(); clip && !clip->events.empty()) return false;
  return true;
}

void Animator::Wake() const {
  if (restingSince_ < 0) return;
  AnimatorSystem* system = AnimatorSystem::Current();
  if (system && playing_) {
    // Resting since 10.0 with the clock at 12.5 and speed 2 gives 5 seconds to skip.
    const double seconds = (system->clock_ - restingSince_) * speed_;
    for (Layer& layer : layers_) layer.playback.Skip(seconds);
  }
  restingSince_ = -1;
  if (system) system->Add(const_cast<Animator&>(*this));
}

}  // namespace platform
