#pragma once

#include <glm/vec3.hpp>

#include "platform/math/Mathf.h"

// Vector helpers with the engine's conventions, over glm::vec3.
namespace platform::Vector3 {

inline constexpr glm::vec3 zero{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 one{1.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 down{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 back{0.0f, 0.0f, -1.0f};
inline constexpr glm::vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 left{-1.0f, 0.0f, 0.0f};

// Vectors no longer than this normalise to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;

glm::vec3 Normalize(const glm::vec3& v);
float Magnitude(const glm::vec3& v);
float SqrMagnitude(const glm::vec3& v);
float Distance(const glm::vec3& a, const glm::vec3& b);
float Dot(const glm::vec3& a, const glm::vec3& b);
glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b);

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);  // t clamped
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
// The angle from `from` to `to` in degrees, signed by the turn about `axis`.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);

// `point` turned about the vertical axis through `pivot` by `degrees` (positive
// turns forward towards right).
glm::vec3 RotateAroundVertical(const glm::vec3& point, const glm::vec3& pivot, float degrees);

// The critically damped spring step per component (see Mathf::SmoothDamp); the
// speed limit applies to the vector's length.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity, float smoothTime,
                     float maxSpeed, float deltaTime);

}  // namespace platform::Vector3
