#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Quillon {

// Shows or hides a screen part that may be missing from the scene, without touching one
// already in that state (activating an object wakes its components again).
inline void SetShown(platform::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

inline void SetShown(platform::Component* component, bool shown) {
  if (component) SetShown(&component->gameObject(), shown);
}

}  // namespace Quillon
