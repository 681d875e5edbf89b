#pragma once

#include <glm/vec3.hpp>

namespace platform {

class Collider;
class Rigidbody;
struct HitWriter;
class Transform;

// What a query met. Straight-down casts report the point at the top of the collider
// they met, with an upward normal.
class RaycastHit {
 public:
  Collider* collider() const { return collider_; }
  const glm::vec3& point() const { return point_; }
  const glm::vec3& normal() const { return normal_; }
  float distance() const { return distance_; }
  // The body the collider belongs to, if any.
  Rigidbody* rigidbody() const;
  // The body's transform, or the collider's own when it has no body.
  Transform* transform() const;

 private:
  friend struct HitWriter;
  Collider* collider_ = nullptr;
  glm::vec3 point_{0.0f};
  glm::vec3 normal_{0.0f};
  float distance_ = 0.0f;
};

}  // namespace platform
