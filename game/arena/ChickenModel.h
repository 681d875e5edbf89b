#pragma once

#include <string_view>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

namespace Quillon {

// A small chicken, the arena's collectible: it pecks when idle and scurries with
// flapping wings when it runs.
class ChickenModel : public platform::Component {
 public:
  explicit ChickenModel(platform::Color body = platform::Color::Hex(0xfff6e6)) : bodyColor_(body) {}

  void Awake() override;
  void LateUpdate() override;

  void Play(std::string_view state);  // "Idle" or "Run"
  void SetPose(std::string_view state, float stateTime);
  bool running() const { return running_; }
  void setExternallyDriven(bool on) { external_ = on; }

 private:
  platform::Color bodyColor_;
  bool running_ = false;
  bool external_ = false;
  float stateTime_ = 0;
  float phase_ = 0;
  platform::Transform* pivot_ = nullptr;
  platform::Transform* head_ = nullptr;
  platform::Transform* wings_[2] = {nullptr, nullptr};
  platform::Transform* legs_[2] = {nullptr, nullptr};
};

}  // namespace Quillon
