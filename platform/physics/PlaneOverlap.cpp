#include "platform/physics/PlaneOverlap.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

namespace platform::plane_overlap {

// Box2D counts a pair as overlapping when their distance, radii included, is below this.
constexpr float kTouchingDistance = 10.0f * b2_epsilon;

float DistanceByAlgorithm(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
  b2DistanceInput input;
  input.proxyA.Set(&a, 0);
  input.proxyB.Set(&b, 0);
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance;
}

bool OverlapByDistance(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
  return DistanceByAlgorithm(a, xfA, b, xfB) < kTouchingDistance;
}

namespace {

// Each test below sets `depth` (when asked for) only on overlap.
bool CirclesOverlap(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b, const b2Transform& xfB,
                    float* depth) {
  const b2Vec2 d = b2Mul(xfB, b.m_p) - b2Mul(xfA, a.m_p);
  const float reach = a.m_radius + b.m_radius + kTouchingDistance;
  const float squared = d.LengthSquared();
  if (!(squared < reach * reach)) return false;
  if (depth) *depth = reach - std::sqrt(squared);
  return true;
}

// Whether a disc (centre in the polygon's own frame) reaches a convex polygon's core.
// Only faces the centre lies in front of can hold the nearest point.
bool DiscReachesPolygon(const b2PolygonShape& polygon, const b2Vec2& centre, float reach, float* depth) {
  const int n = polygon.m_count;
  float separations[b2_maxPolygonVertices];
  float widest = -b2_maxFloat;
  for (int i = 0; i < n; ++i) {
    separations[i] = b2Dot(polygon.m_normals[i], centre - polygon.m_vertices[i]);
    widest = std::max(widest, separations[i]);
  }
  if (widest <= 0.0f) {  // inside, as deep as its nearest face
    if (depth) *depth = reach - widest;
    return true;
  }
  if (widest >= reach) return false;    // a face's distance is a lower bound
  const float reachSquared = reach * reach;
  for (int i = 0; i < n; ++i) {
    if (separations[i] <= 0.0f) continue;
    const b2Vec2& v1 = polygon.m_vertices[i];
    const b2Vec2 edge = polygon.m_vertices[i + 1 < n ? i + 1 : 0] - v1;
    const float lengthSquared = edge.LengthSquared();
    const float t = lengthSquared > 0.0f ? std::clamp(b2Dot(centre - v1, edge) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const float squared = (centre - (v1 + t * edge)).LengthSquared();
    if (squared < reachSquared) {
      // The nearest point is at most this far: the depth is at least what this leaves.
      if (depth) *depth = reach - std::sqrt(squared);
      return true;
    }
  }
  return false;
}

bool CircleOverlapsPolygon(const b2CircleShape& circle, const b2Transform& xfCircle, const b2PolygonShape& polygon,
                           const b2Transform& xfPolygon, float* depth) {
  const b2Vec2 centre = b2MulT(xfPolygon, b2Mul(xfCircle, circle.m_p));
  return DiscReachesPolygon(polygon, centre, circle.m_radius + polygon.m_radius + kTouchingDistance, depth);
}

// The largest gap between the cores of two convex polygons along the face normals of
// the first: a lower bound of their distance, and at most zero only where the faces of
// the first do not separate them.
float FaceSeparation(const b2PolygonShape& a, const b2Transform& xfA, const b2PolygonShape& b, const b2Transform& xfB) {
  const b2Transform bInA = b2MulT(xfA, xfB);
  float widest = -b2_maxFloat;
  for (int i = 0; i < a.m_count; ++i) {
    const b2Vec2& normal = a.m_normals[i];
    float nearest = b2_maxFloat;
    for (int j = 0; j < b.m_count; ++j)
      nearest = std::min(nearest, b2Dot(normal, b2Mul(bInA, b.m_vertices[j]) - a.m_vertices[i]));
    widest = std::max(widest, nearest);
  }
  return widest;
}

bool Overlap(const b2Shape& shapeA, const b2Transform& xfA, const b2Shape& shapeB, const b2Transform& xfB,
             float* depth) {
  const b2Shape::Type typeA = shapeA.GetType();
  const b2Shape::Type typeB = shapeB.GetType();
  if (typeA == b2Shape::e_circle && typeB == b2Shape::e_circle)
    return CirclesOverlap(static_cast<const b2CircleShape&>(shapeA), xfA, static_cast<const b2CircleShape&>(shapeB),
                          xfB, depth);
  if (typeA == b2Shape::e_circle && typeB == b2Shape::e_polygon)
    return CircleOverlapsPolygon(static_cast<const b2CircleShape&>(shapeA), xfA,
                                 static_cast<const b2PolygonShape&>(shapeB), xfB, depth);
  if (typeA == b2Shape::e_polygon && typeB == b2Shape::e_circle)
    return CircleOverlapsPolygon(static_cast<const b2CircleShape&>(shapeB), xfB,
                                 static_cast<const b2PolygonShape&>(shapeA), xfA, depth);
  if (depth) *depth = 0.0f;  // two polygons: not followed
  if (typeA == b2Shape::e_polygon && typeB == b2Shape::e_polygon) {
    const auto& a = static_cast<const b2PolygonShape&>(shapeA);
    const auto& b = static_cast<const b2PolygonShape&>(shapeB);
    const float separation = std::max(FaceSeparation(a, xfA, b, xfB), FaceSeparation(b, xfB, a, xfA));
    // In the plane the faces of two convex shapes separate them whenever anything does.
    if (separation <= 0.0f) return true;
    if (separation >= a.m_radius + b.m_radius + kTouchingDistance) return false;
  }
  return OverlapByDistance(shapeA, xfA, shapeB, xfB);
}

}  // namespace

bool ShapesOverlap(const b2Shape& shapeA, const b2Transform& xfA, const b2Shape& shapeB, const b2Transform& xfB) {
  return Overlap(shapeA, xfA, shapeB, xfB, nullptr);
}

bool ShapesOverlap(const b2Shape& shapeA, const b2Transform& xfA, const b2Shape& shapeB, const b2Transform& xfB,
                   float& depth) {
  return Overlap(shapeA, xfA, shapeB, xfB, &depth);
}

}  // namespace platform::plane_overlap
