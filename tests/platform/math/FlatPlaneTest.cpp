#include <gtest/gtest.h>

#include "platform/math/FlatPlane.h"

namespace platform {
namespace {

TEST(FlatPlane, MeasuresLeaveTheHeightOut) {
  struct Case {
    glm::vec3 a, b;
    float distance;
  };
  const Case cases[] = {
      {{0, 0, 0}, {3, 0, 4}, 5},
      {{0, -7, 0}, {3, 12, 4}, 5},  // heights differ: still 5 across the ground
      {{1, 0, 1}, {1, 9, 1}, 0},    // straight above: no distance at all
      {{-2, 0, 5}, {-2, 0, 5}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(flat::Distance(c.a, c.b), c.distance);
    EXPECT_FLOAT_EQ(flat::SqrDistance(c.a, c.b), c.distance * c.distance);
    EXPECT_FLOAT_EQ(flat::Length(c.b - c.a), c.distance);
  }
  EXPECT_EQ(flat::Flatten({1, 2, 3}), glm::vec3(1, 0, 3));
}

TEST(FlatPlane, DirectionIsAUnitVectorOnTheGroundOrZero) {
  struct Case {
    glm::vec3 v;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{3, 100, 4}, {0.6f, 0, 0.8f}},  // a steep vector still points across the ground
      {{0, 0, -2}, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 5, 0}, {0, 0, 0}},      // straight up has no ground direction
      {{1e-5f, 1, 0}, {0, 0, 0}},  // at the engine's normalising threshold
      {{2e-5f, 1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 d = flat::Direction(c.v);
    EXPECT_NEAR(d.x, c.expected.x, 1e-6f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_NEAR(d.z, c.expected.z, 1e-6f);
  }
}

}  // namespace
}  // namespace platform
