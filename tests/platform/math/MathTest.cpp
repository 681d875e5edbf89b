/*
 * Pins down the numeric conventions of the vector, rotation, angle and smoothing helpers with
 * small cases that can be worked out by hand. Floating-point results are compared within a
 * tolerance, through one shared helper for vectors. The smoothing tests differ in that they carry
 * a velocity from step to step, because the helpers update it through a reference. They compare
 * the motion with the exact formula, then try a speed limit and steps of zero length.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vectors, NormaliseToZeroAtOrBelowTheEngineThreshold) {
  struct Case {
    glm::vec3 v;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{1e-5f, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{2e-5f, 0, 0}, {1, 0, 0}},
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
  };
  for (const Case& c : cases) ExpectNear(Vector3::Normalize(c.v), c.expected);
  EXPECT_EQ(Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
  // The cosine is -1 / √2, which gives 135 degrees although the second vector is not of unit
  // length.
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 1, 0}), 135.0f, 1e-4f);
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  // The target is only 1 away and the step is 3, so the move stops at the target instead of
  // passing it.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
}

TEST(Rotations, TurnAboutTheVerticalAxisTheWayTheTransformDoes) {
  ExpectNear(Quaternion::AroundVertical(90) * Vector3::forward, Vector3::right);
  // The offset from the pivot is (0, 0, 1). A quarter turn makes it (1, 0, 0), and adding the
  // pivot back gives 6.
  ExpectNear(Vector3::RotateAroundVertical({5, 0, 1}, {5, 0, 0}, 90), {6, 0, 0});
  // A negative angle turns the other way, taking z = 2 to x = -2. The height of 3 is left alone.
  ExpectNear(Vector3::RotateAroundVertical({0, 3, 2}, {0, 0, 0}, -90), {-2, 3, 0});
  EXPECT_NEAR(Quaternion::YawDegrees(Quaternion::Euler(30, 135, 10)), 135.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::YawDegrees(Quaternion::Euler(90, 60, 0)), 60.0f, 1e-3f);  // looking straight down
}

TEST(Rotations, LookRotationFacesItsForwardAndDegradesGracefully) {
  const glm::quat q = Quaternion::LookRotation({1, 0, 1});
  ExpectNear(q * Vector3::forward, Vector3::Normalize({1, 0, 1}));
  ExpectNear(q * Vector3::up, Vector3::up);
  EXPECT_NEAR(Quaternion::EulerAngles(q).y, 45.0f, 1e-3f);
  // A zero vector has no direction to face, so the result must be a usable rotation that keeps
  // forward as it is.
  const glm::quat none = Quaternion::LookRotation({0, 0, 0});
  ExpectNear(none * Vector3::forward, Vector3::forward);
  ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward, Vector3::up);
}

TEST(Rotations, SlerpTakesTheShorterArcWithAClampedFactor) {
  const glm::quat a = Quaternion::identity;
  const glm::quat b = Quaternion::AroundVertical(90);
  EXPECT_NEAR(Quaternion::YawDegrees(Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
  // The factor 3 is clamped to 1, so the turn ends at b and does not run on to 270 degrees.
  EXPECT_NEAR(Quaternion::YawDegrees(Quaternion::Slerp(a, b, 3.0f)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::YawDegrees(Quaternion::Slerp(a, -b, 0.5f)), 45.0f, 1e-3f);  // same rotation as b
  // Turning 350° → 10° goes through 0, not through 180.
  EXPECT_NEAR(Quaternion::YawDegrees(Quaternion::Slerp(Quaternion::AroundVertical(350), Quaternion::AroundVertical(10),
                                                       0.5f)),
              0.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
}

TEST(Angles, FollowTheShortestWay) {
  // The result is signed and runs from the first angle to the second: 350 - 10 is 340, and the
  // short way round is -20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180.0f);
  // Half of the 20-degree short way is added to 350. The sum is not wrapped, so it reads 360 and
  // not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 4), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 4), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2.0f);
}

// The smooth-damp step follows a critically damped spring: from rest at distance d,
// the gap after time t is d (1 + wt) e^(-wt) with w = 2 / smoothTime.
TEST(SmoothDamp, TracksTheCriticallyDampedSpringWithoutOvershoot) {
  const float smoothTime = 0.5f;
  const float dt = 1.0f / 60.0f;
  float x = 0;
  // The velocity has to persist between frames. Starting it from 0 in each one would lose the
  // spring's momentum and miss the formula.
  float v = 0;
  glm::vec3 p(0);
  glm::vec3 pv(0);
  float previous = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    x = Mathf::SmoothDamp(x, 10, v, smoothTime, Mathf::Infinity, dt);
    p = Vector3::SmoothDamp(p, {10, 0, 0}, pv, smoothTime, Mathf::Infinity, dt);
    // Together the two checks keep x from moving back and from passing the target at any frame,
    // not just at the sampled ones.
    ASSERT_GE(x, previous);
    ASSERT_LE(x, 10.0f);
    previous = x;
    if (frame == 30 || frame == 60) {
      const float t = frame * dt;
      const float w = 2.0f / smoothTime;
      // Here w is 4. At frame 30, wt is 2 and the gap is 10 · 3 · e^-2, about 4.06, so x should be
      // near 5.94; at frame 60 it should be near 9.08.
      const float expected = 10.0f - 10.0f * (1 + w * t) * std::exp(-w * t);
      EXPECT_NEAR(x, expected, 0.05f) << "after " << t << " s";
      // Motion along a single axis must match the scalar version, which ties the two functions to
      // each other.
      EXPECT_NEAR(p.x, x, 1e-4f);
    }
  }
}

TEST(SmoothDamp, HonoursTheSpeedLimitAndDegenerateSteps) {
  float v = 0;
  float x = 0;
  for (int i = 0; i < 10; ++i) x = Mathf::SmoothDamp(x, 100, v, 1.0f, 5.0f, 0.1f);
  EXPECT_LE(x, 5.0f + 1e-3f);  // at most 5 units per second for one second
  // A smoothing time of 0 arrives at once, as the follow camera relies on.
  glm::vec3 velocity(0);
  ExpectNear(Vector3::SmoothDamp({0, 0, 0}, {3, 1, 2}, velocity, 0.0f, Mathf::Infinity, 1.0f / 60), {3, 1, 2}, 1e-3f);
  // No time passing changes nothing.
  float still = 2;
  // With a zero time step both the returned position and the velocity passed by reference have to
  // stay as they were.
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(1, 5, still, 1.0f, Mathf::Infinity, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(still, 2.0f);
}

}  // namespace
}  // namespace platform
