/*
 * Turns a sphere's radius and scale into collider geometry, renewed when the radius changes.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void SphereCollider::setRadius(float value) {
  radius_ = value;
  GeometryChanged();
}

Collider::Geometry SphereCollider::ComputeGeometry(const glm::vec3& s) const {
  // Uneven scale keeps it round: radius 0.5 at (1, -3, 2) gives 1.5.
  const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  Geometry g;
  g.center = center();
  g.radius = radius_ * scale;
  g.halfHeight = g.radius;
  return g;
}

}  // namespace platform
