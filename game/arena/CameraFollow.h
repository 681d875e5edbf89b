#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace Quillon {

// Keeps the camera at the offset it had from the followed object at start, rigidly or
// through a critically damped spring. Runs after every per-frame update so it sees the
// last physics step's position; the camera's rotation is left alone.
class CameraFollow : public platform::Component {
 public:
  platform::Transform* characterTransform = nullptr;
  // Decays the smoothing time to 0, after which the camera follows rigidly.
  bool resetSmoothFactor = false;
  glm::vec3 desiredPosition{0.0f};
  glm::vec3 cameraOffset{0.0f};
  glm::vec3 velocity{0.0f};
  float smoothFactor = 1;
  float timeCount = 0;
  bool enableSmoothing = true;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace Quillon
