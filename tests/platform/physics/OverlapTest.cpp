/*
 * Checks the yes-or-no answer of ShapesOverlap for two placed Box2D shapes against the slower
 * route through OverlapByDistance. The first test holds both functions to a table of pairs worked
 * out by hand. The second draws seeded random pairs, drops those that DistanceByAlgorithm finds
 * too close to call, and compares the two functions on the rest. No world or body is involved: the
 * helpers build plain shapes and transforms, and the tests pass them in directly.
 */
#include <random>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include "platform/physics/PlaneOverlap.h"

namespace platform::physics_test {
namespace {

using plane_overlap::DistanceByAlgorithm;
using plane_overlap::OverlapByDistance;
using plane_overlap::ShapesOverlap;

b2Transform At(float x, float y, float angle = 0.0f) { return b2Transform(b2Vec2(x, y), b2Rot(angle)); }

// The offset is in the shape's own frame, so turning the transform swings the circle around the
// origin: offset (2, 0) turned by half a circle lies at (-2, 0).
b2CircleShape Circle(float radius, b2Vec2 offset = b2Vec2(0, 0)) {
  b2CircleShape circle;
  circle.m_radius = radius;
  circle.m_p = offset;
  return circle;
}

b2PolygonShape Box(float halfWidth, float halfHeight, b2Vec2 centre = b2Vec2(0, 0), float angle = 0.0f) {
  b2PolygonShape box;
  box.SetAsBox(halfWidth, halfHeight, centre, angle);
  return box;
}

// Pairs at the edges of each shortcut, where a wrong sign or a forgotten radius shows.
TEST(Overlap, AgreesWithTheDistanceAlgorithmAtTheEdges) {
  const b2CircleShape unit = Circle(1.0f);
  const b2CircleShape offsetUnit = Circle(1.0f, b2Vec2(2.0f, 0.0f));
  const b2PolygonShape square = Box(1.0f, 1.0f);  // skin 0.01 around the core
  // An eighth of a turn points a corner along x, 1.414 from the centre. Placed at x = 2.4 that
  // corner reaches 0.986, inside the square's face at 1; at 2.45 it stops at 1.036, more than two
  // skins short.
  const b2PolygonShape tilted = Box(1.0f, 1.0f, b2Vec2(0, 0), 0.7853982f);
  struct Case {
    const char* what;
    const b2Shape* a;
    b2Transform xfA;
    const b2Shape* b;
    b2Transform xfB;
    bool overlap;
  };
  // At a corner the distance runs diagonally. A circle at 1.72 is 0.72 past the corner on both
  // axes, so 1.018 away, beyond radius plus skin (1.01); at 1.7 it is 0.990 away and touches.
  // Likewise two square corners 0.016 apart on each axis are 0.0226 apart, beyond both skins
  // (0.02), though neither axis alone separates them.
  const Case cases[] = {
      {"circles apart", &unit, At(0, 0), &unit, At(2.01f, 0), false},
      {"circles just touching", &unit, At(0, 0), &unit, At(1.99f, 0), true},
      {"circle offset from its body", &offsetUnit, At(0, 0), &unit, At(3.99f, 0), true},
      {"circle offset, rotated away", &offsetUnit, At(0, 0, 3.1415927f), &unit, At(3.99f, 0), false},
      {"circle inside a box", &unit, At(0.2f, 0.1f), &square, At(0, 0), true},
      {"circle in the box's skin", &unit, At(2.005f, 0), &square, At(0, 0), true},
      {"circle beyond the skin", &unit, At(2.02f, 0), &square, At(0, 0), false},
      {"circle off a corner", &unit, At(1.72f, 1.72f), &square, At(0, 0), false},
      {"circle reaching a corner", &unit, At(1.7f, 1.7f), &square, At(0, 0), true},
      {"box before circle", &square, At(0, 0), &unit, At(0, 2.005f), true},
      {"boxes sharing an edge", &square, At(0, 0), &square, At(2.0f, 0.5f), true},
      {"boxes within both skins", &square, At(0, 0), &square, At(2.015f, 0.5f), true},
      {"boxes beyond both skins", &square, At(0, 0), &square, At(2.03f, 0.5f), false},
      {"diamond corner into a face", &tilted, At(2.4f, 0), &square, At(0, 0), true},
      {"diamond corner short of a face", &tilted, At(2.45f, 0), &square, At(0, 0), false},
      {"corners near each other", &square, At(0, 0), &square, At(2.016f, 2.016f), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShapesOverlap(*c.a, c.xfA, *c.b, c.xfB), c.overlap) << c.what;
    EXPECT_EQ(OverlapByDistance(*c.a, c.xfA, *c.b, c.xfB), c.overlap) << c.what << " (distance algorithm)";
  }
}

// Random circles, boxes and triangles at random places and angles: the answer is the
// distance algorithm's wherever that algorithm's own rounding cannot decide the pair.
TEST(Overlap, AgreesWithTheDistanceAlgorithmOnRandomPairs) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Fills whichever of the caller's two shapes suits the kind and returns a pointer to it, so the
  // result is valid only while the caller's shape lives.
  auto shape = [&](int kind, b2CircleShape& circle, b2PolygonShape& polygon) -> const b2Shape* {
    if (kind == 0) {
      circle = Circle(0.2f + 3.0f * unit(random), b2Vec2(unit(random) - 0.5f, unit(random) - 0.5f));
      return &circle;
    }
    if (kind == 1) {
      polygon = Box(0.2f + 4.0f * unit(random), 0.2f + 4.0f * unit(random),
                    b2Vec2(unit(random) - 0.5f, unit(random) - 0.5f), 6.283f * unit(random));
      return &polygon;
    }
    // The second point lies at least 1 along x and the third at least 0.5 above that edge, so the
    // triangle never collapses into a line, which Set could not turn into a polygon.
    const b2Vec2 points[3] = {b2Vec2(0, 0), b2Vec2(1.0f + 2.0f * unit(random), 0.0f),
                              b2Vec2(unit(random), 0.5f + 2.0f * unit(random))};
    polygon.Set(points, 3);
    return &polygon;
  };
  int decided = 0, overlapping = 0;
  for (int i = 0; i < 20000; ++i) {
    b2CircleShape circleA, circleB;
    b2PolygonShape polygonA, polygonB;
    // The two remainders step through all nine ordered pairings of kinds every nine rounds; i = 5
    // gives kinds 2 and 1, a triangle against a box.
    const b2Shape* a = shape(i % 3, circleA, polygonA);
    const b2Shape* b = shape(i / 3 % 3, circleB, polygonB);
    const b2Transform xfA = At(0, 0, 6.283f * unit(random));
    const b2Transform xfB = At(12.0f * unit(random) - 6.0f, 12.0f * unit(random) - 6.0f, 6.283f * unit(random));
    const float gap = DistanceByAlgorithm(*a, xfA, *b, xfB);
    // The algorithm reports overlapping shapes at distance 0; a small positive gap is
    // rounding's to decide.
    if (gap > 0.0f && gap < 1e-3f) continue;
    ++decided;
    const bool expected = OverlapByDistance(*a, xfA, *b, xfB);
    overlapping += expected;
    ASSERT_EQ(ShapesOverlap(*a, xfA, *b, xfB), expected)
        << "pair " << i << " kinds " << i % 3 << "/" << i / 3 % 3 << " gap " << gap;
  }
  // Guards the skip above: of 20000 pairs fewer than 1000 may be left undecided, or the comparison
  // would prove little.
  EXPECT_GT(decided, 19000);
  EXPECT_GT(overlapping, 2000);  // both answers are well represented
  EXPECT_LT(overlapping, decided - 2000);
}

}  // namespace
}  // namespace platform::physics_test
