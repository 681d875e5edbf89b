#pragma once

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

// The casts and overlaps behind Physics' query functions.
class PhysicsQueries {
 public:
  struct Cast {
    glm::vec3 origin;
    glm::vec3 direction;
    float radius;  // 0 for a ray
    float maxDistance;
    std::uint32_t layerMask;
    QueryTriggerInteraction triggers;
  };
  // Writes the nearest hits into `results`, nearest first; answers how many.
  static int Run(const Cast& cast, std::span<RaycastHit> results);
  // Colliders overlapping the circle around `position` in the plane.
  static int Overlap(const glm::vec3& position, float radius, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                     std::span<Collider*> results);
  // An upper bound on the hits one query can have.
  static int Capacity();
};

}  // namespace platform
