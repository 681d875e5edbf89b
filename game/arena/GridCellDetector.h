#pragma once

#include "platform/scene/Component.h"

namespace platform {
class BoxCollider;
}

namespace Quillon {

// The box-shaped trigger volume that travels with the player: grid cells inside it are
// live, and opponents that meet it know they have been seen.
class GridCellDetector : public platform::Component {
 public:
  platform::BoxCollider* boxCollider = nullptr;

  bool isEnabled() const { return isEnabled_; }
  // Finds the object's own box volume the first time it is needed.
  void setIsEnabled(bool value);

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  bool isEnabled_ = false;
};

}  // namespace Quillon
