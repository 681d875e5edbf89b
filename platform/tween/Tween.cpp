/*
 * Puts a chainable handle and a set of static factories in front of the tween runner, which owns
 * the tween states. A factory has the runner make a state and returns a handle holding its index
 * and generation; each later call on the handle looks the state up again and does nothing if the
 * lookup fails. Callbacks for value tweens are attached to the state right after it is made.
 * Queries and kills by key go to the current runner and answer zero or false when there is none.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenRunner.h"

namespace platform {

namespace {
// One bit per axis, combined to say which components of the target value a tween is asked to move.
constexpr std::uint8_t kX = 0b001;
constexpr std::uint8_t kY = 0b010;
constexpr std::uint8_t kZ = 0b100;
constexpr std::uint8_t kAll = 0b111;
using Kind = TweenRunner::Kind;
}  // namespace

// ---- handle ----

bool TweenHandle::IsActive() const { return TweenRunner::Lookup(index_, generation_) != nullptr; }

TweenHandle& TweenHandle::SetEase(Ease ease) {
  // The state is looked up on every call rather than kept as a pointer, so a handle may outlive
  // its tween.
  if (auto* s = TweenRunner::Lookup(index_, generation_)) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Ignored once the tween has started. Value tweens can already be started when their handle is
  // returned, as SetSpeedBased shows.
  if (auto* s = TweenRunner::Lookup(index_, generation_); s && !s->started) s->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto* s = TweenRunner::Lookup(index_, generation_)) {
    // Zero passes would be meaningless, so 0 counts as one; negative counts go through unchanged.
    s->loops = loops == 0 ? 1 : loops;
    s->loopType = type;
  }
  return *this;
}

// Works once per tween: after it is switched on, further calls, even with false, change nothing,
// so a duration already taken as a speed is not converted again.
TweenHandle& TweenHandle::SetSpeedBased(bool value) {
  // A value tween knows its start already; its speed applies from here.
  if (auto* s = TweenRunner::Lookup(index_, generation_); s && !s->speedBased) {
    s->speedBased = value;
    if (value && s->started) {
      // Cleared so that Begin can start the tween afresh, now with the speed flag set. The flag
      // must be set before this call.
      s->started = false;
      TweenRunner::Current()->Begin(*s);
    }
  }
  return *this;
}

TweenHandle& TweenHandle::SetLink(const Object& owner) {
  if (auto* s = TweenRunner::Lookup(index_, generation_)) {
    // The life token is replaced by each call, so the last owner linked is the one that counts.
    s->life = owner.lifeToken();
    // The cast yields the address of the whole object, whichever base the reference names,
    // matching what TweenKeyOf gives for a polymorphic target. A key already present stays, so a
    // linked transform tween is still found by its own target.
    if (!s->key) s->key = dynamic_cast<const void*>(&owner);
  }
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  // There is one slot per tween: a second callback replaces the first.
  if (auto* s = TweenRunner::Lookup(index_, generation_)) s->onUpdate = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto* s = TweenRunner::Lookup(index_, generation_)) s->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // The current runner is used without a null check, relying on the lookup having just found a
  // live tween.
  if (auto* s = TweenRunner::Lookup(index_, generation_)) TweenRunner::Current()->End(*s, complete);
}

float TweenHandle::duration() const {
  auto* s = TweenRunner::Lookup(index_, generation_);
  // Zero means either that the tween is gone or that it has not started yet.
  return s && s->started ? s->duration : 0.0f;
}

// ---- facade ----

TweenHandle Tween::Move(Transform& t, const glm::vec3& to, float d) {
  return TweenRunner::MakeTransformTween(Kind::Position, t, to, kAll, d);
}
TweenHandle Tween::MoveX(Transform& t, float to, float d) {
  // The zeros only fill the vector; the mask names X as the one axis to move. Every single-axis
  // factory follows this pattern.
  return TweenRunner::MakeTransformTween(Kind::Position, t, {to, 0, 0}, kX, d);
}
TweenHandle Tween::MoveY(Transform& t, float to, float d) {
  return TweenRunner::MakeTransformTween(Kind::Position, t, {0, to, 0}, kY, d);
}
TweenHandle Tween::MoveZ(Transform& t, float to, float d) {
  return TweenRunner::MakeTransformTween(Kind::Position, t, {0, 0, to}, kZ, d);
}
TweenHandle Tween::MoveLocal(Transform& t, const glm::vec3& to, float d) {
  return TweenRunner::MakeTransformTween(Kind::LocalPosition, t, to, kAll, d);
}
TweenHandle Tween::MoveLocalX(Transform& t, float to, float d) {
  return TweenRunner::MakeTransformTween(Kind::LocalPosition, t, {to, 0, 0}, kX, d);
}
TweenHandle Tween::MoveLocalY(Transform& t, float to, float d) {
  return TweenRunner::MakeTransformTween(Kind::LocalPosition, t, {0, to, 0}, kY, d);
}
TweenHandle Tween::MoveLocalZ(Transform& t, float to, float d) {
  return TweenRunner::MakeTransformTween(Kind::LocalPosition, t, {0, 0, to}, kZ, d);
}
TweenHandle Tween::Scale(Transform& t, const glm::vec3& to, float d) {
  return TweenRunner::MakeTransformTween(Kind::Scale, t, to, kAll, d);
}
TweenHandle Tween::Scale(Transform& t, float to, float d) {
  // One number is spread to all three axes for a uniform scale.
  return TweenRunner::MakeTransformTween(Kind::Scale, t, glm::vec3(to), kAll, d);
}
TweenHandle Tween::ScaleX(Transform& t, float to, float d) {
  return TweenRunner::MakeTransformTween(Kind::Scale, t, {to, 0, 0}, kX, d);
}
TweenHandle Tween::ScaleY(Transform& t, float to, float d) {
  return TweenRunner::MakeTransformTween(Kind::Scale, t, {0, to, 0}, kY, d);
}
TweenHandle Tween::ScaleZ(Transform& t, float to, float d) {
  return TweenRunner::MakeTransformTween(Kind::Scale, t, {0, 0, to}, kZ, d);
}
TweenHandle Tween::AnchorPos(ITweenAnchoredTarget& t, const glm::vec2& to, float d) {
  return TweenRunner::MakeAnchoredTween(t, to, kX | kY, d);
}
TweenHandle Tween::AnchorPosX(ITweenAnchoredTarget& t, float to, float d) {
  return TweenRunner::MakeAnchoredTween(t, {to, 0}, kX, d);
}
TweenHandle Tween::AnchorPosY(ITweenAnchoredTarget& t, float to, float d) {
  return TweenRunner::MakeAnchoredTween(t, {0, to}, kY, d);
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenRunner::State* s = nullptr;
  // The runner reports the new state through s. If it stays null there is no tween to hold the
  // callback, which is then dropped.
  TweenHandle handle = TweenRunner::MakeValueTween(Kind::Float, {from, 0, 0}, {to, 0, 0}, duration, s);
  if (s) s->onFloat = std::move(onValue);
  return handle;
}

TweenHandle Tween::Value(const glm::vec2& from, const glm::vec2& to, float duration,
                         std::function<void(const glm::vec2&)> onValue) {
  TweenRunner::State* s = nullptr;
  // The unused third component is zero at both ends, so it stays still.
  TweenHandle handle = TweenRunner::MakeValueTween(Kind::Vector2, {from.x, from.y, 0}, {to.x, to.y, 0}, duration, s);
  if (s) s->onVector2 = std::move(onValue);
  return handle;
}

TweenHandle Tween::Value(const glm::vec3& from, const glm::vec3& to, float duration,
                         std::function<void(const glm::vec3&)> onValue) {
  TweenRunner::State* s = nullptr;
  TweenHandle handle = TweenRunner::MakeValueTween(Kind::Vector3, from, to, duration, s);
  if (s) s->onVector3 = std::move(onValue);
  return handle;
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback) {
  TweenRunner::State* s = nullptr;
  TweenHandle handle = TweenRunner::MakeValueTween(Kind::Delay, glm::vec3(0.0f), glm::vec3(0.0f), delay, s);
  // The callback sits in the completion slot, so calling OnComplete on the returned handle would
  // replace it, and killing the handle without completing cancels the call.
  if (s) s->onComplete = std::move(callback);
  return handle;
}

int Tween::KillKey(const void* key, bool complete) {
  TweenRunner* runner = TweenRunner::Current();
  // With no runner there are no tweens to end, so the count is 0.
  return runner ? runner->KillKey(key, complete) : 0;
}

bool Tween::IsTweeningKey(const void* key) {
  TweenRunner* runner = TweenRunner::Current();
  return runner && runner->IsTweeningKey(key);
}

void Tween::KillAll() {
  if (TweenRunner* runner = TweenRunner::Current()) runner->KillAll();
}

int Tween::activeCount() {
  TweenRunner* runner = TweenRunner::Current();
  return runner ? runner->activeCount() : 0;
}

}  // namespace platform
