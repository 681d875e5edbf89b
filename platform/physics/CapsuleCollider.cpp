/*
 * Reduces an upright capsule to a scaled circle and a half height.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void CapsuleCollider::setRadius(float value) {
  radius_ = value;
  GeometryChanged();
}

void CapsuleCollider::setHeight(float value) {
  height_ = value;
  GeometryChanged();
}

Collider::Geometry CapsuleCollider::ComputeGeometry(const glm::vec3& s) const {
  Geometry g;
  g.center = center();
  // A circle cannot become an ellipse, so the larger horizontal scale wins.
  g.radius = radius_ * std::max(std::abs(s.x), std::abs(s.z));
  // Never below the radius: height 2 at y scale 0.2 with radius 0.5 gives 0.5, not 0.2.
  g.halfHeight = std::max(height_ * 0.5f * std::abs(s.y), g.radius);
  return g;
}

}  // namespace platform
