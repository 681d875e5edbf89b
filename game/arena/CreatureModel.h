#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

namespace Quillon {

enum class EarStyle { None, Round, Pointy, Long };
enum class TailStyle { None, Stub, Long, Spiky };

// The look of a round arena creature built from primitives.
struct CreatureLook {
  platform::Color body = platform::Color::Hex(0x7ed957);
  platform::Color belly = platform::Color::Hex(0xe9ffd1);
  platform::Color accent = platform::Color::Hex(0xff8a3d);  // ears, horns, spikes, tail tip, feet
  float size = 1.0f;     // overall scale
  float stretch = 1.0f;  // body height over width
  EarStyle ears = EarStyle::None;
  int horns = 0;   // 0, 1 or 2
  int spikes = 0;  // back spikes
  TailStyle tail = TailStyle::None;
  bool crown = false;
  bool bigEyes = true;
  bool fangs = false;
};

// A gallery of distinct looks; variant 1 is the smallest and plainest, each later
// one grows and gains features. Variants past the gallery cycle with new colours.
namespace CreatureLooks {
CreatureLook Variant(int index);
int GalleryCount();
}  // namespace CreatureLooks

// Builds a creature of primitive meshes under its object and poses it every frame
// from an animation state name and the time spent in it: "Idle" breathes, "Run"
// bobs with stepping feet, "Attack" lunges, "Victory" hops, "Die" flattens. Play
// starts a state on the model's own clock; SetPose sets both from outside. An
// Animator on the same object, when present, drives the pose instead.
class CreatureModel : public platform::Component {
 public:
  explicit CreatureModel(CreatureLook look = {}) : look_(look) {}

  void Awake() override;
  void LateUpdate() override;

  const CreatureLook& look() const { return look_; }
  void Rebuild(const CreatureLook& look);

  void Play(std::string_view state);
  void SetPose(std::string_view state, float stateTime);
  const std::string& state() const { return state_; }
  float stateTime() const { return stateTime_; }
  // When an animator drives the pose, the model's own clock stops.
  void setExternallyDriven(bool on) { external_ = on; }
  // The sway of Run scales with speed (0..1).
  void setRunSpeed(float s) { runSpeed_ = s; }

  // The object that carries every mesh (the pose moves it).
  platform::Transform* pivot() const { return pivot_; }
  // A child placed at the top of the head: where labels and bars go.
  platform::Transform* headTop() const { return headTop_; }

 private:
  void Build();
  void ApplyPose();

  CreatureLook look_;
  std::string state_ = "Idle";
  float stateTime_ = 0;
  float phase_ = 0;  // per-creature offset so a crowd does not move in lockstep
  float runSpeed_ = 1;
  bool external_ = false;
  platform::Transform* pivot_ = nullptr;
  platform::Transform* body_ = nullptr;
  platform::Transform* headTop_ = nullptr;
  std::vector<platform::Transform*> feet_;
  std::vector<platform::Transform*> ears_;
  platform::Transform* tail_ = nullptr;
  platform::Transform* eyes_ = nullptr;
};

}  // namespace Quillon
