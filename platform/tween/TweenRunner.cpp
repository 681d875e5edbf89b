/*
 * Animates transforms, anchored UI positions and plain values over time from a pool of reusable
 * slots. The static makers take a slot through Make, and AfterUpdate then steps the live ones,
 * with Step working out the eased value and Apply writing it to the target or callback. A tween
 * that finishes or is killed passes through Retire, which only marks it dead. Reclaim later
 * empties the slot and raises its generation, so handles to the old tween stop matching before the
 * slot is used again.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {

namespace {
constexpr std::size_t kLeastSlotGrowth = 16;
}  // namespace

TweenRunner::TweenRunner() {
  slots_.reserve(64);
  free_.reserve(64);
  finished_.reserve(64);
}

void TweenRunner::ReportMissing() {
  LocatedModule::ReportMissing("tween: no TweenRunner is installed; tweens do nothing");
}

TweenHandle TweenRunner::Make(Kind kind, const glm::vec3& from, const glm::vec3& to, float duration, State*& state) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    // A pool that runs dry grows by as many slots as it has (at least a few), all at
    // once: a match's busiest moment then finds them made rather than allocating.
    index = static_cast<std::uint32_t>(slots_.size());
    // From an empty pool the totals go 16, 32, 64, 128. The first growth hands out slot 0 and
    // stacks 15 down to 1, so slot 1 is next off the back.
    const std::size_t grown = slots_.size() + std::max<std::size_t>(kLeastSlotGrowth, slots_.size());
    slots_.reserve(grown);
    free_.reserve(grown);
    finished_.reserve(grown);
    while (slots_.size() < grown) slots_.push_back(std::make_unique<State>());
    // Handed out lowest first, as fresh slots always were.
    for (std::size_t spare = grown - 1; spare > index; --spare) free_.push_back(static_cast<std::uint32_t>(spare));
  }
  State& s = *slots_[index];
  // The generation must survive the reset. Back at zero, a handle to a long-gone tween could match
  // the new one in this slot.
  const std::uint32_t generation = s.generation;
  s = State{};
  s.index = index;
  s.generation = generation;
  s.alive = true;
  s.kind = kind;
  s.from = from;
  s.to = to;
  s.duration = duration;
  s.madeInFrame = Time::frameCount();
  ++active_;
  state = &s;
  return TweenHandle(index, generation);
}

TweenRunner::State* TweenRunner::Lookup(std::uint32_t index, std::uint32_t generation) {
  return Current() ? Current()->Find(index, generation) : nullptr;
}

TweenHandle TweenRunner::MakeTransformTween(Kind kind, Transform& target, const glm::vec3& to, std::uint8_t axes,
                                            float duration) {
  if (!Current()) {
    ReportMissing();
    return {};
  }
  State* s = nullptr;
  // The zero start is a placeholder; Begin reads the real one from the target when the tween
  // starts moving.
  TweenHandle handle = Current()->Make(kind, glm::vec3(0.0f), to, duration, s);
  s->transform = &target;
  s->axes = axes;
  s->key = TweenKeyOf(target);
  // Step and End check this token before they touch the raw transform pointer.
  s->life = target.gameObject().lifeToken();
  return handle;
}

TweenHandle TweenRunner::MakeAnchoredTween(ITweenAnchoredTarget& target, const glm::vec2& to, std::uint8_t axes,
                                           float duration) {
  if (!Current()) {
    ReportMissing();
    return {};
  }
  State* s = nullptr;
  TweenHandle handle = Current()->Make(Kind::AnchoredPosition, glm::vec3(0.0f), {to.x, to.y, 0.0f}, duration, s);
  s->anchored = &target;
  s->axes = axes;
  s->key = TweenKeyOf(target);
  // A target that is not an Object leaves life empty, so Step cannot notice it going away; such a
  // target has to outlive its tween.
  if (const auto* owner = dynamic_cast<const Object*>(&target)) s->life = owner->lifeToken();
  return handle;
}

TweenHandle TweenRunner::MakeValueTween(Kind kind, const glm::vec3& from, const glm::vec3& to, float duration,
                                        State*& state) {
  state = nullptr;
  if (!Current()) {
    ReportMissing();
    return {};
  }
  TweenHandle handle = Current()->Make(kind, from, to, duration, state);
  state->started = true;  // its start value is known already
  return handle;
}

// The alive test rejects a tween that is retired but not yet reclaimed, and the generation test
// rejects a handle whose slot has since been reclaimed.
TweenRunner::State* TweenRunner::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  State& s = *slots_[index];
  return s.alive && s.generation == generation ? &s : nullptr;
}

void TweenRunner::AfterUpdate() {
  const float dt = Time::deltaTime();
  const std::int64_t frame = Time::frameCount();
  // Callbacks may add slots during the loop. The count is fixed first, and a new tween in a reused
  // slot is skipped by its frame number.
  const std::size_t count = slots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    State& s = *slots_[i];
    if (s.alive && s.madeInFrame != frame) Step(s, dt);
  }
  Reclaim();
}

void TweenRunner::OnSceneUnloading() {
  // Killing this way runs no onComplete, so nothing new can start between the two calls.
  KillAll();
  Reclaim();
}

void TweenRunner::Step(State& s, float dt) {
  if (s.life && !*s.life) {
    Retire(s);
    return;
  }
  double advance = dt;
  if (s.delay > 0.0f) {
    s.delay -= dt;
    if (s.delay > 0.0f) return;
    // Time left over after the delay goes into the motion: a delay of 0.05 with a step of 0.08
    // leaves -0.03, so the tween advances by 0.03.
    advance = -s.delay;
    s.delay = 0.0f;
  }
  // Starting only after the delay means the start value is the target's state at that moment, not
  // when the tween was made.
  if (!s.started) Begin(s);
  s.elapsed += advance;

  const double length = s.duration;
  const bool endless = s.loops < 0;
  const int passes = endless ? 1 : std::max(1, s.loops);
  int pass = 0;
  double t = 1.0;
  bool done = false;
  // A zero length finishes on its first step, even for an endless tween, which also keeps the
  // division below from dividing by zero.
  if (length <= 0.0) {
    done = true;
    pass = passes - 1;
  } else if (!endless && s.elapsed >= length * passes) {
    done = true;
    pass = passes - 1;
  } else {
    // With a length of 2 and 5 elapsed, this is pass 2 (the third) at t = 0.5.
    pass = static_cast<int>(std::floor(s.elapsed / length));
    t = (s.elapsed - pass * length) / length;
  }
  if (s.kind != Kind::Delay) {
    // Odd yoyo passes run backwards. A yoyo of two loops finishes on pass 1 with t = 1, so the
    // ease gets 0.
    const bool backwards = s.loopType == LoopType::Yoyo && pass % 2 == 1;
    const float share = EaseValue(s.ease, static_cast<float>(backwards ? 1.0 - t : t));
    Apply(s, s.from + (s.to - s.from) * share);
    // The callback inside Apply may have killed this tween, and onUpdate may do so too, hence
    // alive is tested again before completing.
    if (s.onUpdate && s.alive) s.onUpdate();
  }
  if (done && s.alive) {
    // Retiring first means a kill made from inside onComplete finds this tween already dead and
    // cannot complete it twice.
    Retire(s);
    if (s.onComplete) s.onComplete();
  }
}

void TweenRunner::Begin(State& s) {
  s.started = true;
  switch (s.kind) {
    case Kind::Position: s.from = s.transform->position(); break;
    case Kind::LocalPosition: s.from = s.transform->localPosition(); break;
    case Kind::Scale: s.from = s.transform->localScale(); break;
    case Kind::AnchoredPosition: {
      const glm::vec2 p = s.anchored->anchoredPosition();
      s.from = {p.x, p.y, 0.0f};
      break;
    }
    default: break;
  }
  // Until now duration held a speed. Only the driven axes count towards the distance: a way of
  // (300, 400) at speed 100 becomes 500 / 100 = 5 seconds. A speed of zero or less gives zero
  // length, which ends at once.
  if (s.speedBased) {
    glm::vec3 way = s.to - s.from;
    for (int axis = 0; axis < 3; ++axis)
      if (!(s.axes >> axis & 1u)) way[axis] = 0.0f;
    const float distance = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
    s.duration = s.duration > 0.0f ? distance / s.duration : 0.0f;
  }
}

// Reads the current value and replaces only the axes in the mask, so separate tweens can drive x
// and y of one target without undoing each other.
void TweenRunner::Apply(State& s, const glm::vec3& value) {
  auto merge = [&](glm::vec3 current) {
    for (int axis = 0; axis < 3; ++axis)
      if (s.axes >> axis & 1u) current[axis] = value[axis];
    return current;
  };
  switch (s.kind) {
    case Kind::Position: s.transform->setPosition(merge(s.transform->position())); break;
    case Kind::LocalPosition: s.transform->setLocalPosition(merge(s.transform->localPosition())); break;
    case Kind::Scale: s.transform->setLocalScale(merge(s.transform->localScale())); break;
    case Kind::AnchoredPosition: {
      const glm::vec2 p = s.anchored->anchoredPosition();
      const glm::vec3 merged = merge({p.x, p.y, 0.0f});
      s.anchored->setAnchoredPosition({merged.x, merged.y});
      break;
    }
    case Kind::Float:
      if (s.onFloat) s.onFloat(value.x);
      break;
    case Kind::Vector2:
      if (s.onVector2) s.onVector2({value.x, value.y});
      break;
    case Kind::Vector3:
      if (s.onVector3) s.onVector3(value);
      break;
    case Kind::Delay: break;
  }
}

// The guard lets a slot enter finished_ once per tween and keeps active_ in step with the number
// of live tweens.
void TweenRunner::Retire(State& s) {
  if (!s.alive) return;
  s.alive = false;
  --active_;
  finished_.push_back(s.index);
}

void TweenRunner::End(State& s, bool complete) {
  if (!s.alive) return;
  // When the owner is gone the jump to the end value is skipped, but onComplete still runs.
  if (complete && s.kind != Kind::Delay && !(s.life && !*s.life)) {
    if (!s.started) Begin(s);
    // An even number of yoyo passes comes back to where it began, so completing two loops early
    // must land on from, as playing them out would.
    const bool endsAtStart = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
    Apply(s, endsAtStart ? s.from : s.to);
  }
  Retire(s);
  if (complete && s.onComplete) s.onComplete();
}

int TweenRunner::KillKey(const void* key, bool complete) {
  if (!key) return 0;
  int killed = 0;
  // Loops by index and rereads the size, because onComplete may start tweens and grow slots_,
  // which would invalidate iterators.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    State& s = *slots_[i];
    if (!s.alive || s.key != key) continue;
    End(s, complete);
    ++killed;
  }
  return killed;
}

bool TweenRunner::IsTweeningKey(const void* key) const {
  if (!key) return false;
  for (const auto& slot : slots_)
    if (slot->alive && slot->key == key) return true;
  return false;
}

void TweenRunner::KillAll() {
  for (const auto& slot : slots_) Retire(*slot);
}

void TweenRunner::Reclaim() {
  // Freed only here, after the step, so a callback never outlives its own storage.
  for (std::uint32_t index : finished_) {
    State& s = *slots_[index];
    if (s.alive) continue;
    // From here on, handles to the finished tween no longer match, so the slot can be handed out
    // again.
    ++s.generation;
    s.onFloat = nullptr;
    s.onVector2 = nullptr;
    s.onVector3 = nullptr;
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    s.life.reset();
    free_.push_back(index);
  }
  finished_.clear();
}

}  // namespace platform
