#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A sphere; in the plane a circle of the sphere's radius.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float value);

 protected:
  Geometry ComputeGeometry(const glm::vec3& lossyScale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
