#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace Quillon {

// A point of the world on the screen's root rectangle, in its units with the origin at
// the screen's centre: where a power bar or a point label over that point is placed.
// The camera's viewport (0 … 1 on both axes) scaled by the rectangle's size, less half of it.
glm::vec2 Convert3DPosition(const platform::Camera& camera, const platform::RectTransform& root, const glm::vec3& pos);

}  // namespace Quillon
