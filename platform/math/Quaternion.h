#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Rotation helpers with the engine's conventions (x right, y up, z forward; Euler
// angles in degrees applied z, x, then y), over glm::quat.
namespace platform::Quaternion {

inline const glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};

glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float x, float y, float z);
glm::vec3 EulerAngles(const glm::quat& q);  // each in [0, 360)

// A turn of `degrees` about `axis`; identity for a zero axis.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// A turn about the world's vertical axis; positive turns forward towards right.
glm::quat AroundVertical(float degrees);
// The heading of a rotation: the turn about the vertical axis of its forward
// direction, in (-180, 180].
float YawDegrees(const glm::quat& q);

// The rotation whose forward is `forward` and whose up lies towards `upwards`;
// identity for a zero forward. A forward along `upwards` still gives a rotation
// that looks that way.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& upwards = {0.0f, 1.0f, 0.0f});
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// Spherical interpolation along the shorter arc; t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Normalised linear interpolation along the shorter arc; t clamped.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);

float Angle(const glm::quat& a, const glm::quat& b);  // degrees
float Dot(const glm::quat& a, const glm::quat& b);
glm::quat Inverse(const glm::quat& q);

}  // namespace platform::Quaternion
