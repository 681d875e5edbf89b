#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/ITweenAnchoredTarget.h"

namespace platform {

class Object;
class Transform;

// Restart jumps back to the start for each new pass; Yoyo runs every other pass
// backwards. A count of -1 loops without end; with Yoyo each direction is one pass.
enum class LoopType { Restart, Yoyo };

// A handle to a running tween. Settings apply before the tween's first step (the
// frame after it was made); a handle outliving its tween does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The duration given at creation becomes a speed in units per second.
  TweenHandle& SetSpeedBased(bool value = true);
  // The tween ends, without completing, when `owner` is destroyed; it is also the
  // tween's target for Tween::Kill unless it has one.
  TweenHandle& SetLink(const Object& owner);
  // Called after every step, and after the last one before OnComplete.
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnComplete(std::function<void()> callback);

  // Stops the tween where it is; with `complete`, first jumps to its end and calls
  // OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  // Seconds per pass, known once the tween has started (speed-based ones).
  float duration() const;

 private:
  friend class Tween;
  friend class TweenRunner;
  TweenHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  std::uint32_t index_ = ~0u;
  std::uint32_t generation_ = 0;
};

// The key by which tweens of a target are found: a transform's tweens belong to its
// object; any other polymorphic target is known by its whole object.
template <class T>
const void* TweenKeyOf(const T& target) {
  if constexpr (std::is_same_v<T, Transform>) {
    return &target.gameObject();
  } else if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(&target);
  } else {
    return &target;
  }
}

// The tweening facility, driven by engine time through the TweenRunner module (which
// must be installed). Transform and anchored tweens start from the target's value at
// their first step and end when the target's object is destroyed. Unless set
// otherwise a tween eases out quadratically.
class Tween {
 public:
  static TweenHandle Move(Transform& target, const glm::vec3& to, float duration);
  static TweenHandle MoveX(Transform& target, float to, float duration);
  static TweenHandle MoveY(Transform& target, float to, float duration);
  static TweenHandle MoveZ(Transform& target, float to, float duration);
  static TweenHandle MoveLocal(Transform& target, const glm::vec3& to, float duration);
  static TweenHandle MoveLocalX(Transform& target, float to, float duration);
  static TweenHandle MoveLocalY(Transform& target, float to, float duration);
  static TweenHandle MoveLocalZ(Transform& target, float to, float duration);
  static TweenHandle Scale(Transform& target, const glm::vec3& to, float duration);
  static TweenHandle Scale(Transform& target, float to, float duration);
  static TweenHandle ScaleX(Transform& target, float to, float duration);
  static TweenHandle ScaleY(Transform& target, float to, float duration);
  static TweenHandle ScaleZ(Transform& target, float to, float duration);
  static TweenHandle AnchorPos(ITweenAnchoredTarget& target, const glm::vec2& to, float duration);
  static TweenHandle AnchorPosX(ITweenAnchoredTarget& target, float to, float duration);
  static TweenHandle AnchorPosY(ITweenAnchoredTarget& target, float to, float duration);

  // Tweens of a value handed to `onValue` at every step.
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);
  static TweenHandle Value(const glm::vec2& from, const glm::vec2& to, float duration,
                           std::function<void(const glm::vec2&)> onValue);
  static TweenHandle Value(const glm::vec3& from, const glm::vec3& to, float duration,
                           std::function<void(const glm::vec3&)> onValue);
  // Calls `callback` once `delay` seconds have passed.
  static TweenHandle DelayedCall(float delay, std::function<void()> callback);

  // Ends every tween of the target (optionally completing them); answers how many.
  template <class T>
  static int Kill(const T& target, bool complete = false) {
    return KillKey(TweenKeyOf(target), complete);
  }
  template <class T>
  static bool IsTweening(const T& target) {
    return IsTweeningKey(TweenKeyOf(target));
  }
  static void KillAll();
  static int activeCount();

 private:
  static int KillKey(const void* key, bool complete);
  static bool IsTweeningKey(const void* key);
};

}  // namespace platform
