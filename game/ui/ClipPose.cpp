/*
 * Drives a widget's local scale and z rotation from keyed curves, picked by the name of the clip
 * its Animation is playing. Every LateUpdate looks up the curve, samples it at the animation's
 * pose time and writes the transform. When no curve applies any more, the previous one's last key
 * is written once and the transform is then left alone.
 */
#include "game/ui/ClipPose.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Quillon {

void ClipPose::SetCurve(std::string clipName, std::vector<PoseKey> keys) {
  // Sample walks neighbouring keys and needs them in ascending time, so callers may pass them in
  // any order.
  std::sort(keys.begin(), keys.end(), [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
  for (auto& [name, curve] : curves_) {
    if (name == clipName) {
      curve = std::move(keys);
      return;
    }
  }
  curves_.emplace_back(std::move(clipName), std::move(keys));
}

void ClipPose::Awake() {
  if (!animation) animation = GetComponent<platform::Animation>();
}

const std::vector<PoseKey>* ClipPose::CurveOf(const std::string& clipName) const {
  // A curve with no keys counts as none, so LateUpdate never samples or remembers an empty one.
  for (const auto& [name, curve] : curves_)
    if (name == clipName && !curve.empty()) return &curve;
  return nullptr;
}

PoseKey ClipPose::Sample(const std::vector<PoseKey>& keys, float time) {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  for (std::size_t k = 1; k < keys.size(); ++k) {
    const PoseKey& a = keys[k - 1];
    const PoseKey& b = keys[k];
    if (time > b.time) continue;
    const float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    // Keys at 0 and 1 with scales 1 and 2, sampled at 0.25, give t = 0.15625 and a scale of about
    // 1.156.
    t = t * t * (3 - 2 * t);  // eased in and out at each key, as an animator's curve
    return {time, a.scale + (b.scale - a.scale) * t, a.angle + (b.angle - a.angle) * t};
  }
  return keys.back();
}

void ClipPose::Apply(const PoseKey& pose) {
  platform::Transform& own = transform();
  own.setLocalScale(glm::vec3(pose.scale, pose.scale, 1));
  own.setLocalRotation(glm::angleAxis(glm::radians(pose.angle), glm::vec3(0, 0, 1)));
}

void ClipPose::LateUpdate() {
  const platform::AnimationClip* clip = animation ? animation->currentClip() : nullptr;
  const std::vector<PoseKey>* curve = clip && animation->isPlaying() ? CurveOf(clip->name) : nullptr;
  if (curve) {
    Apply(Sample(*curve, animation->poseTime()));
  } else if (posed_) {
    // The last sampled frame usually falls short of the clip's end, so the final key is applied
    // here.
    Apply(posed_->back());
  }
  posed_ = curve;
}

}  // namespace Quillon
