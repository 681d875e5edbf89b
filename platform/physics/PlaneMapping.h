#pragma once

#include <box2d/b2_math.h>
#include <glm/vec3.hpp>

#include "platform/math/Mathf.h"

// The arena is flat: the physics plane is the world's (x, z), height is only drawn.
// A Box2D angle turns x towards z, which is the opposite sense of the engine's yaw.
namespace platform::plane {

inline b2Vec2 ToPlane(const glm::vec3& p) { return {p.x, p.z}; }
inline glm::vec3 FromPlane(const b2Vec2& p, float height) { return {p.x, height, p.y}; }
inline float YawToAngle(float yawDegrees) { return -yawDegrees * Mathf::Deg2Rad; }
inline float AngleToYaw(float angle) { return -angle * Mathf::Rad2Deg; }

}  // namespace platform::plane
