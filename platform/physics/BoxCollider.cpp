/*
 * Turns a box's size and world scale into half sizes; a resize refreshes a shape already in the
 * world.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace platform {

void BoxCollider::setSize(const glm::vec3& value) {
  size_ = value;
  GeometryChanged();
}

Collider::Geometry BoxCollider::ComputeGeometry(const glm::vec3& s) const {
  Geometry g;
  g.isBox = true;
  g.center = center();
  // The second extent is z; abs keeps mirrored scales positive: size 2 at scale -3 gives 3.
  g.halfExtents = {std::abs(size_.x * s.x) * 0.5f, std::abs(size_.z * s.z) * 0.5f};
  g.halfHeight = std::abs(size_.y * s.y) * 0.5f;
  return g;
}

}  // namespace platform
