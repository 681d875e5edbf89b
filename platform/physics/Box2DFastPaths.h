#pragma once

#include <box2d/b2_collision.h>

class b2ContactManager;

// What the world and the tests reach of the Box2D functions replaced or fronted in
// Box2DFastPaths.cpp.
namespace platform::box2d_fast_paths {

// Box2D's overlap test as the arena answers it, and Box2D's general answer below, so
// that the two can be held against each other.
bool TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB, const b2Transform& xfA,
                 const b2Transform& xfB);
// Says that every contact of `contacts` has just been brought up to date: Box2D's own
// update of them at the start of the next step is skipped unless a body is moved by
// hand, a shape is added or enabled, or which shapes meet changes before it.
void ContactsAreCurrent(const b2ContactManager& contacts);
// Says that they may not be any more, for a reason the calls fronted cannot see.
void ContactsMayHaveChanged();
// The distance algorithm's gap between two shapes, radii included (0 when they
// overlap), and the overlap it implies.
float DistanceByAlgorithm(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                          const b2Transform& xfA, const b2Transform& xfB);
bool OverlapByDistance(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                       const b2Transform& xfA, const b2Transform& xfB);

}  // namespace platform::box2d_fast_paths
