#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/LocatedModule.h"
#include "platform/tween/Tween.h"

namespace platform {

// The engine module that advances every tween after the frame's updates, by the
// frame's engine time. A tween made during a frame takes its first step in the next
// one, so its elapsed time is always the engine time since it was made.
class TweenRunner final : public LocatedModule<TweenRunner> {
 public:
  TweenRunner();

  void AfterUpdate() override;
  void OnSceneUnloading() override;

  int activeCount() const { return active_; }

  // What a tween drives.
  enum class Kind : std::uint8_t { Position, LocalPosition, Scale, AnchoredPosition, Float, Vector2, Vector3, Delay };

 private:
  friend class Tween;
  friend class TweenHandle;

  struct State {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool alive = false;
    bool started = false;
    bool speedBased = false;
    Kind kind = Kind::Float;
    std::uint8_t axes = 0b111;
    Transform* transform = nullptr;
    ITweenAnchoredTarget* anchored = nullptr;
    std::shared_ptr<bool> life;  // the owner's; the tween ends with it
    const void* key = nullptr;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float duration = 0.0f;  // seconds per pass, or a speed until a speed-based tween starts
    float delay = 0.0f;
    double elapsed = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::int64_t madeInFrame = 0;
    std::function<void(float)> onFloat;
    std::function<void(const glm::vec2&)> onVector2;
    std::function<void(const glm::vec3&)> onVector3;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
  };

  static void ReportMissing();
  // The live tween behind a handle, on the installed runner.
  static State* Lookup(std::uint32_t index, std::uint32_t generation);
  static TweenHandle MakeTransformTween(Kind kind, Transform& target, const glm::vec3& to, std::uint8_t axes,
                                        float duration);
  static TweenHandle MakeAnchoredTween(ITweenAnchoredTarget& target, const glm::vec2& to, std::uint8_t axes,
                                       float duration);
  // A tween whose start value is given; `state` is null when no runner is installed.
  static TweenHandle MakeValueTween(Kind kind, const glm::vec3& from, const glm::vec3& to, float duration,
                                    State*& state);
  TweenHandle Make(Kind kind, const glm::vec3& from, const glm::vec3& to, float duration, State*& state);
  State* Find(std::uint32_t index, std::uint32_t generation);
  void Step(State& s, float dt);
  void Begin(State& s);
  void Apply(State& s, const glm::vec3& value);
  // Ends a tween; with `complete` it first jumps to its end value and then calls
  // OnComplete.
  void End(State& s, bool complete);
  void Retire(State& s);
  int KillKey(const void* key, bool complete);
  bool IsTweeningKey(const void* key) const;
  void KillAll();
  void Reclaim();

  std::vector<std::unique_ptr<State>> slots_;  // stable addresses: callbacks may add tweens
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> finished_;
  int active_ = 0;
};

}  // namespace platform
