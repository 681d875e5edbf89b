#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>

// Exact overlap tests of the plane's shapes (circles and convex polygons), for the
// trigger pass and the queries. Box2D's general b2TestOverlap runs the distance
// algorithm for every pair, which makes a circle pair cost as much as a polygon pair;
// these answer circles directly and polygons by separating axes, and fall back on the
// distance algorithm only where two polygons lie within their skins of each other.
namespace platform::plane_overlap {

// Whether two shapes overlap or touch, radii (a polygon's skin included) counted, as
// Box2D decides it: their distance is below a few epsilon.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);
// The same answer, and with it, when they overlap, a distance the two may move in all
// (the sum of how far any point of either travels) before the overlap can end: a lower
// bound, 0 where it is not known.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB, float& depth);

// The distance algorithm's gap between two shapes, radii included (0 when they
// overlap), and the overlap it implies: the reference the tests above are held to.
float DistanceByAlgorithm(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);
bool OverlapByDistance(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);

}  // namespace platform::plane_overlap
