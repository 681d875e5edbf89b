#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

namespace platform {
class Animation;
}  // namespace platform

namespace Quillon {

// The screens' shared animations ("PurchaseBtn", "EarningsGold", …), played by clip
// name from anywhere in the game without knowing which object holds the clip.
class AnimationController : public platform::Component, public platform::Singleton<AnimationController> {
 public:
  // The players set in the scene.
  std::vector<platform::Animation*> animations;
  // Clip name to the player that holds it.
  std::unordered_map<std::string, platform::Animation*> library;

  void Awake() override;
  void Start() override;

  // Names not in the library do nothing.
  void PlayAnimation(std::string_view clipName);
  // Rewinds and stops the clip's player.
  void StopAnimation(std::string_view clipName);
  void PlayAnimations(const std::vector<std::string>& clipNames);
  void StopAnimations(const std::vector<std::string>& clipNames);

 private:
  platform::Animation* Find(std::string_view clipName) const;
};

}  // namespace Quillon
