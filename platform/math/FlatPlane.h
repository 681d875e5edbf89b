#pragma once

#include <cmath>

#include <glm/vec3.hpp>

#include "platform/math/Vector3.h"

// Vectors measured in the ground plane (x, z), where the arena's physics runs; the
// height y is left out of every measure.
namespace platform::flat {

// The vector with its height dropped.
inline glm::vec3 Flatten(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

inline float SqrLength(const glm::vec3& v) { return v.x * v.x + v.z * v.z; }
inline float Length(const glm::vec3& v) { return std::sqrt(SqrLength(v)); }

inline float SqrDistance(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}
inline float Distance(const glm::vec3& a, const glm::vec3& b) { return std::sqrt(SqrDistance(a, b)); }

// The unit vector along v in the plane; zero when v is (nearly) vertical or zero, as
// Vector3::Normalize has it.
inline glm::vec3 Direction(const glm::vec3& v) {
  const glm::vec3 level = Flatten(v);
  const float length = Length(level);
  return length > Vector3::kNormalizeEpsilon ? level / length : Vector3::zero;
}

}  // namespace platform::flat
