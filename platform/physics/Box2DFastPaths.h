#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>

// Box2D's overlap test as the arena answers it (see Box2DFastPaths.cpp), and Box2D's
// general answer, so that the two can be held against each other.
namespace platform::box2d_fast_paths {

bool TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB, const b2Transform& xfA,
                 const b2Transform& xfB);
// Whether the two shapes' pair has its contact already.
bool PairHasContact(const b2FixtureProxy& a, const b2FixtureProxy& b);
bool OverlapByDistance(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                       const b2Transform& xfA, const b2Transform& xfB);

}  // namespace platform::box2d_fast_paths
