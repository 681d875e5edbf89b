#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A box; in the plane the rectangle of its x and z sizes, turned with the object's
// heading.
class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& value);

 protected:
  Geometry ComputeGeometry(const glm::vec3& lossyScale) const override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace platform
