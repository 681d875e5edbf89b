/*
 * Turns a world point into canvas units measured from the centre.
 */
#include "game/ui/ScreenProjection.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

glm::vec2 Convert3DPosition(const platform::Camera& camera, const platform::RectTransform& root, const glm::vec3& pos) {
  const glm::vec3 viewport = camera.WorldToViewportPoint(pos);
  const glm::vec2 size = root.rect().size();
  // On a width of 400, viewport x 0.75 gives 300 − 200 = 100.
  return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

}  // namespace Quillon
