/*
 * Builds, blends and measures rotations over glm, guarding the inputs that glm's own functions
 * expect to be well formed. Directions pass through Vector3::Normalize first, and its exact zero
 * result selects identity. Slerp and RotateTowards both end in SlerpUnclamped, and RotateTowards
 * gets its share of the arc from Angle.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Transform.h"

namespace platform::Quaternion {

glm::quat Euler(const glm::vec3& degrees) { return EulerToQuat(degrees); }

glm::quat Euler(float x, float y, float z) { return EulerToQuat({x, y, z}); }

glm::vec3 EulerAngles(const glm::quat& q) { return QuatToEuler(q); }

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  const glm::vec3 unit = Vector3::Normalize(axis);
  if (unit == Vector3::zero) return identity;
  return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

glm::quat AroundVertical(float degrees) { return glm::angleAxis(degrees * Mathf::Deg2Rad, Vector3::up); }

float YawDegrees(const glm::quat& q) {
  const glm::vec3 f = q * Vector3::forward;
  // atan2 takes x before z so that forward reads 0 and right reads 90.
  if (f.x * f.x + f.z * f.z > 1e-12f) return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  // Looking straight up or down: the right vector still carries the heading.
  const glm::vec3 r = q * Vector3::right;
  // A heading h turns right into (cos h, 0, -sin h), hence the minus on z.
  return std::atan2(-r.z, r.x) * Mathf::Rad2Deg;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& upwards) {
  const glm::vec3 f = Vector3::Normalize(forward);
  if (f == Vector3::zero) return identity;
  const glm::vec3 side = glm::cross(upwards, f);
  // With forward along upwards, or upwards zero, the cross product vanishes and no frame can be
  // built. The shortest turn from +z still looks the right way, but its roll ignores upwards.
  if (Vector3::SqrMagnitude(side) < 1e-12f) return FromToRotation(Vector3::forward, f);
  // glm's left-handed look-at builds the "forward is +z, right is +x" frame we use.
  return glm::quatLookAtLH(f, Vector3::Normalize(upwards));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 a = Vector3::Normalize(from);
  const glm::vec3 b = Vector3::Normalize(to);
  if (a == Vector3::zero || b == Vector3::zero) return identity;
  // glm::rotation requires unit vectors, hence the normalising above.
  return glm::rotation(a, b);
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, t));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
  t = Mathf::Clamp01(t);
  // b and -b are the same rotation; the one on a's side gives the shorter arc.
  const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + target * t);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Equal rotations would otherwise divide by zero below. For an angle of 90 and a limit of 30, t
  // is 1/3.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Angle(const glm::quat& a, const glm::quat& b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding above 1 from making
  // acos return NaN.
  const float d = std::min(std::abs(Dot(a, b)), 1.0f);
  // Angles under about 0.16 degrees read as 0, which makes RotateTowards finish on its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

float Dot(const glm::quat& a, const glm::quat& b) { return glm::dot(a, b); }

glm::quat Inverse(const glm::quat& q) { return glm::inverse(q); }

}  // namespace platform::Quaternion
