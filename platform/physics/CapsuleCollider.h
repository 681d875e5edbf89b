#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// An upright capsule; in the plane a circle of the capsule's radius. Its height only
// matters to straight-down queries (and to what is drawn).
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float value);
  float height() const { return height_; }
  void setHeight(float value);

 protected:
  Geometry ComputeGeometry(const glm::vec3& lossyScale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace platform
