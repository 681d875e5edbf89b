/*
 * Start measures the offset from the scene's placement, and LateUpdate adds it to the target's
 * current position each frame, easing towards the sum or jumping to it.
 */
#include "game/arena/CameraFollow.h"

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Quillon {

namespace {
constexpr float kResetDecay = 0.95f;
constexpr float kResetSnap = 0.05f;
}  // namespace

void CameraFollow::Start() {
  if (!characterTransform) return;
  cameraOffset = transform().position() - characterTransform->position();
  desiredPosition = characterTransform->position() + cameraOffset;
  transform().setPosition(desiredPosition);
}

void CameraFollow::LateUpdate() {
  if (!characterTransform) return;
  desiredPosition = characterTransform->position() + cameraOffset;
  if (!enableSmoothing) {
    transform().setPosition(desiredPosition);
    return;
  }
  const float dt = platform::Time::deltaTime();
  // velocity carries the spring's speed from one frame to the next.
  transform().setPosition(platform::Vector3::SmoothDamp(transform().position(), desiredPosition, velocity, smoothFactor,
                                                        platform::Mathf::Infinity, dt));
  timeCount += dt;
  if (resetSmoothFactor && smoothFactor > 0) {
    // Decays per frame, not per second: from 1, the 59th step gives about 0.0485, under
    // kResetSnap, and the factor becomes 0.
    smoothFactor *= kResetDecay;
    if (smoothFactor <= kResetSnap) {
      smoothFactor = 0;
      resetSmoothFactor = false;
    }
  }
}

}  // namespace Quillon
