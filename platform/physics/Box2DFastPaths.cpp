// Some of Box2D's functions replaced or fronted for the arena's sake. The shared library
// calls them through its procedure linkage table, so the program's definitions here
// take their place for every caller, Box2D's own included.
//
// - The overlap test of trigger contacts. Box2D answers it with the general distance
//   algorithm for any pair of shapes, which makes every trigger pair cost as much as a
//   polygon pair each step; the arena keeps hundreds of circle and box triggers
//   touching. Circles against circles and polygons are answered exactly here, polygon
//   pairs by separating axes, and only a polygon pair whose gap lies within the shapes'
//   skin goes on to the distance algorithm.
// - The step's profiling timer, which reads the wall clock several times per island per
//   step. Nothing reads b2Profile, so the timer reads nothing.
// - The broad phase's report of a pair of shapes whose boxes meet. Box2D looks for the
//   pair's contact in the second body's list of contacts, which for a creature with a
//   wide sense volume, or the one static body all scenery hangs on, is long, and it
//   does so every step for every pair near a moving shape. A contact sits in both
//   bodies' lists, so walking both at once settles it within the shorter one; and a
//   pair the contact filter keeps apart is turned away before any walk. Only a pair
//   that may become a contact goes on to Box2D's own function.
// - The broad phase's fattened boxes. Box2D gives every shape the same 0.1 m of room
//   before its box is taken out of the tree, put back and its neighbours looked up
//   again. For a wide volume (a creature's sense, the player's detector, the render
//   volume) that lookup sweeps a large part of the arena, and it came on nearly every
//   step. Room in proportion to a shape's size lets such a volume go several steps
//   between lookups; small shapes keep Box2D's room.
// - The update of every contact at the start of a step. The world brings every contact
//   up to date right after each step, to report what the step brought together, so
//   the next step's own pass would find the same again, unless something in between
//   moved a body by hand, added or enabled a shape, or changed which shapes meet; those
//   calls are fronted here to say so. The world itself says so when a body woke or
//   fell asleep in between, or when its own pass woke bodies (a solid pair began or
//   ended touching) after passing over their contacts. The next pass runs only then,
//   and the step comes out exactly as Box2D's would.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world_callbacks.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_timer.h>

#include "platform/physics/Box2DFastPaths.h"

namespace platform::box2d_fast_paths {

// Box2D counts a pair as overlapping when their distance, radii included, is below this.
constexpr float kTouchingDistance = 10.0f * b2_epsilon;

float DistanceByAlgorithm(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                          const b2Transform& xfA, const b2Transform& xfB) {
  b2DistanceInput input;
  input.proxyA.Set(shapeA, indexA);
  input.proxyB.Set(shapeB, indexB);
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance;
}

bool OverlapByDistance(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                       const b2Transform& xfA, const b2Transform& xfB) {
  return DistanceByAlgorithm(shapeA, indexA, shapeB, indexB, xfA, xfB) < kTouchingDistance;
}

namespace {

bool CirclesOverlap(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b, const b2Transform& xfB) {
  const b2Vec2 d = b2Mul(xfB, b.m_p) - b2Mul(xfA, a.m_p);
  const float reach = a.m_radius + b.m_radius + kTouchingDistance;
  return d.LengthSquared() < reach * reach;
}

// Whether a disc (centre in the polygon's own frame) reaches a convex polygon's core.
// Only faces the centre lies in front of can hold the nearest point.
bool DiscReachesPolygon(const b2PolygonShape& polygon, const b2Vec2& centre, float reach) {
  const int n = polygon.m_count;
  float separations[b2_maxPolygonVertices];
  float widest = -b2_maxFloat;
  for (int i = 0; i < n; ++i) {
    separations[i] = b2Dot(polygon.m_normals[i], centre - polygon.m_vertices[i]);
    widest = std::max(widest, separations[i]);
  }
  if (widest <= 0.0f) return true;      // inside
  if (widest >= reach) return false;    // a face's distance is a lower bound
  const float reachSquared = reach * reach;
  for (int i = 0; i < n; ++i) {
    if (separations[i] <= 0.0f) continue;
    const b2Vec2& v1 = polygon.m_vertices[i];
    const b2Vec2 edge = polygon.m_vertices[i + 1 < n ? i + 1 : 0] - v1;
    const float lengthSquared = edge.LengthSquared();
    const float t = lengthSquared > 0.0f ? std::clamp(b2Dot(centre - v1, edge) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    if ((centre - (v1 + t * edge)).LengthSquared() < reachSquared) return true;
  }
  return false;
}

bool CircleOverlapsPolygon(const b2CircleShape& circle, const b2Transform& xfCircle, const b2PolygonShape& polygon,
                           const b2Transform& xfPolygon) {
  const b2Vec2 centre = b2MulT(xfPolygon, b2Mul(xfCircle, circle.m_p));
  return DiscReachesPolygon(polygon, centre, circle.m_radius + polygon.m_radius + kTouchingDistance);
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

// Whether the two shapes' pair has its contact already: it sits in both bodies' lists,
// so walking both at once settles it within the shorter.
bool PairHasContact(const b2FixtureProxy& a, const b2FixtureProxy& b) {
  const b2Body* bodyA = a.fixture->GetBody();
  const b2Body* bodyB = b.fixture->GetBody();
  auto isThePair = [&](const b2Contact& c) {
    const b2Fixture* fa = c.GetFixtureA();
    const b2Fixture* fb = c.GetFixtureB();
    const int32 ia = c.GetChildIndexA();
    const int32 ib = c.GetChildIndexB();
    return (fa == a.fixture && fb == b.fixture && ia == a.childIndex && ib == b.childIndex) ||
           (fa == b.fixture && fb == a.fixture && ia == b.childIndex && ib == a.childIndex);
  };
  // The contact lists are Box2D's, reached through const bodies.
  const b2ContactEdge* edgeA = const_cast<b2Body*>(bodyA)->GetContactList();
  const b2ContactEdge* edgeB = const_cast<b2Body*>(bodyB)->GetContactList();
  while (edgeA && edgeB) {
    if (edgeA->other == bodyB && isThePair(*edgeA->contact)) return true;
    if (edgeB->other == bodyA && isThePair(*edgeB->contact)) return true;
    edgeA = edgeA->next;
    edgeB = edgeB->next;
  }
  return false;
}

}  // namespace

bool TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB, const b2Transform& xfA,
                 const b2Transform& xfB) {
  const b2Shape::Type typeA = shapeA->GetType();
  const b2Shape::Type typeB = shapeB->GetType();
  if (typeA == b2Shape::e_circle && typeB == b2Shape::e_circle)
    return CirclesOverlap(*static_cast<const b2CircleShape*>(shapeA), xfA, *static_cast<const b2CircleShape*>(shapeB),
                          xfB);
  if (typeA == b2Shape::e_circle && typeB == b2Shape::e_polygon)
    return CircleOverlapsPolygon(*static_cast<const b2CircleShape*>(shapeA), xfA,
                                 *static_cast<const b2PolygonShape*>(shapeB), xfB);
  if (typeA == b2Shape::e_polygon && typeB == b2Shape::e_circle)
    return CircleOverlapsPolygon(*static_cast<const b2CircleShape*>(shapeB), xfB,
                                 *static_cast<const b2PolygonShape*>(shapeA), xfA);
  if (typeA == b2Shape::e_polygon && typeB == b2Shape::e_polygon) {
    const auto& a = *static_cast<const b2PolygonShape*>(shapeA);
    const auto& b = *static_cast<const b2PolygonShape*>(shapeB);
    const float separation = std::max(FaceSeparation(a, xfA, b, xfB), FaceSeparation(b, xfB, a, xfA));
    // In the plane the faces of two convex shapes separate them whenever anything does.
    if (separation <= 0.0f) return true;
    if (separation >= a.m_radius + b.m_radius + kTouchingDistance) return false;
  }
  return OverlapByDistance(shapeA, indexA, shapeB, indexB, xfA, xfB);
}

}  // namespace platform::box2d_fast_paths

bool b2TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB, const b2Transform& xfA,
                   const b2Transform& xfB) {
  return platform::box2d_fast_paths::TestOverlap(shapeA, indexA, shapeB, indexB, xfA, xfB);
}

namespace {

// The contact manager whose contacts are all up to date, if any.
const b2ContactManager* gCurrentContacts = nullptr;

// Box2D's own definition of a function fronted here.
template <typename Function>
Function BoxFunction(const char* symbol) {
  void* found = dlsym(RTLD_NEXT, symbol);
  if (!found) {
    std::fprintf(stderr, "physics: Box2D's %s cannot be found behind the program's own\n", symbol);
    std::abort();
  }
  return reinterpret_cast<Function>(found);
}

}  // namespace

void b2ContactManager::AddPair(void* proxyUserDataA, void* proxyUserDataB) {
  static const auto boxAddPair =
      BoxFunction<void (*)(b2ContactManager*, void*, void*)>("_ZN16b2ContactManager7AddPairEPvS0_");
  const auto& a = *static_cast<const b2FixtureProxy*>(proxyUserDataA);
  const auto& b = *static_cast<const b2FixtureProxy*>(proxyUserDataB);
  if (a.fixture->GetBody() == b.fixture->GetBody()) return;
  if (m_contactFilter && !m_contactFilter->ShouldCollide(a.fixture, b.fixture)) return;
  if (platform::box2d_fast_paths::PairHasContact(a, b)) return;
  boxAddPair(this, proxyUserDataA, proxyUserDataB);
}

void platform::box2d_fast_paths::ContactsAreCurrent(const b2ContactManager& contacts) { gCurrentContacts = &contacts; }
void platform::box2d_fast_paths::ContactsMayHaveChanged() { gCurrentContacts = nullptr; }

void b2ContactManager::Collide() {
  static const auto boxCollide = BoxFunction<void (*)(b2ContactManager*)>("_ZN16b2ContactManager7CollideEv");
  if (gCurrentContacts == this) {
    gCurrentContacts = nullptr;
    return;
  }
  gCurrentContacts = nullptr;
  boxCollide(this);
}

void b2Body::SetTransform(const b2Vec2& position, float angle) {
  static const auto boxSetTransform =
      BoxFunction<void (*)(b2Body*, const b2Vec2&, float)>("_ZN6b2Body12SetTransformERK6b2Vec2f");
  platform::box2d_fast_paths::ContactsMayHaveChanged();
  boxSetTransform(this, position, angle);
}

b2Fixture* b2Body::CreateFixture(const b2FixtureDef* def) {
  static const auto boxCreateFixture =
      BoxFunction<b2Fixture* (*)(b2Body*, const b2FixtureDef*)>("_ZN6b2Body13CreateFixtureEPK12b2FixtureDef");
  platform::box2d_fast_paths::ContactsMayHaveChanged();
  return boxCreateFixture(this, def);
}

b2Fixture* b2Body::CreateFixture(const b2Shape* shape, float density) {
  static const auto boxCreateFixture =
      BoxFunction<b2Fixture* (*)(b2Body*, const b2Shape*, float)>("_ZN6b2Body13CreateFixtureEPK7b2Shapef");
  platform::box2d_fast_paths::ContactsMayHaveChanged();
  return boxCreateFixture(this, shape, density);
}

void b2Body::SetEnabled(bool flag) {
  static const auto boxSetEnabled = BoxFunction<void (*)(b2Body*, bool)>("_ZN6b2Body10SetEnabledEb");
  platform::box2d_fast_paths::ContactsMayHaveChanged();
  boxSetEnabled(this, flag);
}

void b2Body::SetType(b2BodyType type) {
  static const auto boxSetType = BoxFunction<void (*)(b2Body*, b2BodyType)>("_ZN6b2Body7SetTypeE10b2BodyType");
  platform::box2d_fast_paths::ContactsMayHaveChanged();
  boxSetType(this, type);
}

void b2Fixture::Refilter() {
  static const auto boxRefilter = BoxFunction<void (*)(b2Fixture*)>("_ZN9b2Fixture8RefilterEv");
  platform::box2d_fast_paths::ContactsMayHaveChanged();
  boxRefilter(this);
}

void b2Fixture::SetSensor(bool sensor) {
  static const auto boxSetSensor = BoxFunction<void (*)(b2Fixture*, bool)>("_ZN9b2Fixture9SetSensorEb");
  platform::box2d_fast_paths::ContactsMayHaveChanged();
  boxSetSensor(this, sensor);
}

bool b2DynamicTree::MoveProxy(int32 proxyId, const b2AABB& aabb, const b2Vec2& displacement) {
  // A tenth of the shape's larger side.
  constexpr float kRoomPerSize = 0.1f;
  const b2Vec2 size = aabb.upperBound - aabb.lowerBound;
  const float room = std::max(b2_aabbExtension, kRoomPerSize * std::max(size.x, size.y));
  const b2Vec2 r(room, room);
  b2AABB fat;
  fat.lowerBound = aabb.lowerBound - r;
  fat.upperBound = aabb.upperBound + r;
  // Room ahead of the motion too, as Box2D gives it.
  const b2Vec2 ahead = b2_aabbMultiplier * displacement;
  (ahead.x < 0.0f ? fat.lowerBound.x : fat.upperBound.x) += ahead.x;
  (ahead.y < 0.0f ? fat.lowerBound.y : fat.upperBound.y) += ahead.y;

  const b2AABB& inTree = m_nodes[proxyId].aabb;
  if (inTree.Contains(aabb)) {
    // Still within its box, unless that box has grown far too big (after a fast run
    // that has since stopped).
    b2AABB tooBig;
    tooBig.lowerBound = fat.lowerBound - 4.0f * r;
    tooBig.upperBound = fat.upperBound + 4.0f * r;
    if (tooBig.Contains(inTree)) return false;
  }
  RemoveLeaf(proxyId);
  m_nodes[proxyId].aabb = fat;
  InsertLeaf(proxyId);
  m_nodes[proxyId].moved = true;
  return true;
}

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
