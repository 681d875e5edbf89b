#pragma once

#include "platform/scene/Component.h"

namespace Quillon {

// A trigger volume around the player's view: an opponent running out of it stops (Idle),
// and its physics step then does nothing until a new target sets it running again.
// Coming back into the volume does not wake it: only a new target does, so whether an
// opponent moves stays the decision of its own behaviour.
class RenderDetector : public platform::Component {
 public:
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace Quillon
