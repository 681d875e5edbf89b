/*
 * Vector arithmetic over glm::vec3 with defined results for zero-length input. Most functions work
 * from SqrMagnitude and take a root only when a true length is needed. Turns about the vertical
 * come from Quaternion, which in turn normalises its axes here, so the two depend on each other.
 * SmoothDamp carries its motion between calls in the caller's currentVelocity.
 */
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/math/Quaternion.h"

namespace platform::Vector3 {

glm::vec3 Normalize(const glm::vec3& v) {
  const float length = Magnitude(v);
  // Short vectors give exactly zero, not magnified rounding noise; Quaternion's functions compare
  // the result with zero by ==.
  return length > kNormalizeEpsilon ? v / length : zero;
}

float Magnitude(const glm::vec3& v) { return std::sqrt(SqrMagnitude(v)); }

float SqrMagnitude(const glm::vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float Distance(const glm::vec3& a, const glm::vec3& b) { return Magnitude(a - b); }

float Dot(const glm::vec3& a, const glm::vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b) { return glm::cross(a, b); }

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
  const glm::vec3 delta = target - current;
  const float sqrLength = SqrMagnitude(delta);
  // Squares are compared to spare a root on arrival. The sign test matters because squaring hides
  // it: at distance 1, a step of -3 would pass as 1 <= 9 and jump to the target instead of backing
  // away.
  if (sqrLength == 0.0f || (maxDistanceDelta >= 0.0f && sqrLength <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + delta / std::sqrt(sqrLength) * maxDistanceDelta;
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
  const float sqrLength = SqrMagnitude(v);
  if (sqrLength <= maxLength * maxLength) return v;
  // (3, 0, 4) limited to 2 has length 5 and becomes (1.2, 0, 1.6), keeping its direction.
  return v / std::sqrt(sqrLength) * maxLength;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
  const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  const float angle = Angle(from, to);
  // Forward to right about up gives +90, since their cross product points up; swapped, it gives
  // -90. An axis square to that product leaves the angle positive.
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
  const float sqrLength = SqrMagnitude(onNormal);
  if (sqrLength < 1e-15f) return zero;
  // Dividing by the squared length means onNormal needn't be a unit vector: (3, 4, 0) onto (0, 2,
  // 0) is 8 / 4 = 2 times it, or (0, 4, 0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

// A near-zero normal projects to zero, so v comes back unchanged.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) { return v - Project(v, planeNormal); }

glm::vec3 RotateAroundVertical(const glm::vec3& point, const glm::vec3& pivot, float degrees) {
  // Only the offset from the pivot turns: (1, 0, 2) about (1, 0, 0) by 90 has offset (0, 0, 2),
  // which becomes (2, 0, 0), giving (3, 0, 0).
  return pivot + Quaternion::AroundVertical(degrees) * (point - pivot);
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 goal = target;
  // Clamping the whole vector keeps the pull aimed at the target; a limit on each axis would bend
  // the path.
  const glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const glm::vec3 shiftedTarget = current - change;
  const glm::vec3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  glm::vec3 output = shiftedTarget + (change + temp) * decay;
  // Never pass the goal: stop on it when the step would carry beyond.
  if (Dot(goal - current, output - goal) > 0.0f) {
    output = goal;
    // Speed left over here would carry the next call past the goal.
    currentVelocity = zero;
  }
  return output;
}

}  // namespace platform::Vector3
