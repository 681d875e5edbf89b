/*
 * Steps the listed animators and animations in AfterUpdate and hands clip events to receivers. A
 * player stores its own slot in systemIndex_, so it is added and removed without a search.
 * Removing only nulls the slot, which keeps the other indices valid while a pass walks the lists,
 * and Compact closes the gaps before and after the pass.
 */
#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Pictures.h"

namespace platform {

namespace {
constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
}  // namespace

template <class T>
void AnimatorSystem::AddTo(std::vector<T*>& list, T& item) {
  if (item.systemIndex_ != kNotListed) return;
  item.systemIndex_ = list.size();
  list.push_back(&item);
}

template <class T>
bool AnimatorSystem::RemoveFrom(std::vector<T*>& list, T& item) {
  if (item.systemIndex_ == kNotListed) return false;
  list[item.systemIndex_] = nullptr;
  item.systemIndex_ = kNotListed;
  return true;
}

template <class T>
void AnimatorSystem::Close(std::vector<T*>& list) {
  std::size_t kept = 0;
  // Order is kept: [a, null, b] becomes [a, b], and b's index goes from 2 to 1.
  for (T* item : list) {
    if (!item) continue;
    item->systemIndex_ = kept;
    list[kept++] = item;
  }
  list.resize(kept);
}

AnimatorSystem::AnimatorSystem() {
  animators_.reserve(128);
  animations_.reserve(32);
  receivers_.reserve(16);
}

void AnimatorSystem::ReportMissing() {
  LocatedModule::ReportMissing("anim: no AnimatorSystem is installed; animators stand still");
}

void AnimatorSystem::Add(Animator& animator) { AddTo(animators_, animator); }
void AnimatorSystem::Remove(Animator& animator) { hasGaps_ |= RemoveFrom(animators_, animator); }
void AnimatorSystem::Add(Animation& animation) { AddTo(animations_, animation); }
void AnimatorSystem::Remove(Animation& animation) { hasGaps_ |= RemoveFrom(animations_, animation); }

void AnimatorSystem::Compact() {
  if (!hasGaps_) return;
  Close(animators_);
  Close(animations_);
  hasGaps_ = false;
}

void AnimatorSystem::AfterUpdate() {
  Compact();
  const float dt = Time::deltaTime();
  const std::int64_t frame = Time::frameCount();
  // Players switched on during the pass wait for the next frame.
  const std::size_t animatorCount = animators_.size();
  // Moved before the walk, so a resting animator woken by an event in this pass is caught up
  // through this frame; it is listed beyond animatorCount and not stepped a second time.
  clock_ += dt;
  const bool resting = !Pictures::drawn();
  for (std::size_t i = 0; i < animatorCount; ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    // An event sent from here may remove the animator, so its slot is compared again before a is
    // used.
    a->Advance(dt, frame);
    // Stepped up to now: from here on it owes the clock's time.
    if (resting && animators_[i] == a && a->quiet()) {
      a->restingSince_ = clock_;
      Remove(*a);
    }
  }
  const std::size_t animationCount = animations_.size();
  for (std::size_t i = 0; i < animationCount; ++i)
    if (Animation* a = animations_[i]) a->Advance(dt, frame);
  Compact();
}

void AnimatorSystem::SendEvent(GameObject& object, const std::string& name) {
  std::vector<AnimationEventReceiver*> local;
  std::vector<AnimationEventReceiver*>& stack = Current() ? Current()->receivers_ : local;
  // Receivers may send further events, which share this vector: with an outer call on slots 0 and
  // 1, a nested one works from slot 2 and shrinks back to 2. Indices are used because growth can
  // move the storage.
  const std::size_t begin = stack.size();
  object.GetComponents<AnimationEventReceiver>(stack);
  const std::size_t end = stack.size();
  for (std::size_t i = begin; i < end && object.activeInHierarchy(); ++i) stack[i]->OnAnimationEvent(name);
  stack.resize(begin);
}

}  // namespace platform
