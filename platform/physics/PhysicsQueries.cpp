/*
 * Answers ray, sphere and overlap queries by projecting them onto the (x, z) plane and testing
 * Box2D's solid fixtures as well as the world's separate trigger volumes. The Physics functions at
 * the end pack their arguments for Run or Overlap. Both take up pending transform changes if
 * asked, build a Filter and test shapes exactly; except for rays in the plane, which use the ray
 * casts of Box2D and the trigger pass, Gather first collects candidates by box. Run sends each hit
 * through NearestHits, which sorts it into the caller's storage, while Overlap keeps the order of
 * discovery. Candidates go through the world's one queryScratch_, so its contents last only until
 * the next Gather.
 */
#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixtureOwner.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneOverlap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace platform {

// The body is looked up when asked for, not recorded with the hit, so it is the collider's
// attached body at the time of this call.
Rigidbody* RaycastHit::rigidbody() const { return collider_ ? collider_->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  // A default or unfilled hit has no collider and gives null. Otherwise a collider on a child
  // object answers with its body's transform, not its own.
  if (!collider_) return nullptr;
  Rigidbody* body = collider_->attachedRigidbody();
  return body ? &body->transform() : &collider_->transform();
}

namespace {

// Casts longer than this are cut; the arena is far smaller.
constexpr float kLongestCast = 1e5f;
// A direction whose horizontal part is below this share counts as straight up or down.
constexpr float kVerticalShare = 1e-3f;

struct Filter {
  std::uint32_t mask;
  bool triggers;
  // UseGlobal is resolved once, here, so the whole query works with a single setting for both its
  // solid and its trigger pass.
  Filter(std::uint32_t m, QueryTriggerInteraction t)
      : mask(m),
        triggers(t == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers()
                                                         : t == QueryTriggerInteraction::Collide) {}
  // Tests the bit of the object's current layer: with mask 0b100 only a collider on layer 2
  // passes.
  bool Accepts(const Collider& collider) const { return (mask >> collider.gameObject().layer() & 1u) != 0; }
};

// The shapes, solid and (when the filter takes them) trigger, whose boxes meet `box`:
// solids first, in Box2D's order, then triggers in the trigger pass's.
void Gather(PhysicsWorld& world, const b2AABB& box, const Filter& filter, std::vector<PlacedShape>& out) {
  // Only boxes are compared here, so what is collected are candidates and each caller must still
  // run an exact test. The entries point at shapes owned by others and must not be kept beyond the
  // query.
  out.clear();
  struct Solids final : b2QueryCallback {
    const Filter& filter;
    std::vector<PlacedShape>& out;
    Solids(const Filter& f, std::vector<PlacedShape>& o) : filter(f), out(o) {}
    bool ReportFixture(b2Fixture* fixture) override {
      Collider* collider = ColliderOf(fixture);
      if (filter.Accepts(*collider)) out.push_back({collider, fixture->GetShape(), fixture->GetBody()->GetTransform()});
      // Returning true tells Box2D to go on, so a rejected fixture does not end the search.
      return true;
    }
  } solids(filter, out);
  world.world().QueryAABB(&solids, box);
  if (!filter.triggers) return;
  world.triggers().Query(box, filter.mask, [&](Collider& collider, const b2Shape& shape, const b2Transform& at) {
    if (filter.Accepts(collider)) out.push_back({&collider, &shape, at});
  });
}

// Keeps the nearest hits in order; a tie keeps the one found first.
class NearestHits {
 public:
  // The storage belongs to the caller; its first count_ entries are kept sorted by rising distance
  // and the rest are left untouched.
  explicit NearestHits(std::span<RaycastHit> storage) : storage_(storage) {}
  int count() const { return count_; }
  float worst() const {
    return count_ == static_cast<int>(storage_.size()) ? storage_[storage_.size() - 1].distance() : kLongestCast * 2;
  }
  template <class Fill>
  void Offer(float distance, Fill&& fill) {
    // Once full, a hit no nearer than the last entry is dropped. Empty storage must be turned away
    // first, as the index below would become -1.
    if (storage_.empty() || (count_ == static_cast<int>(storage_.size()) && distance >= worst())) return;
    // An insertion sort step from the back. With two slots holding 3 and 7, an offer of 5 starts
    // at slot 1, stays there since 3 is not greater, and overwrites the 7. With room left it
    // starts at the first free slot instead. The strict comparison puts equal distances behind
    // those already present.
    int i = std::min(count_, static_cast<int>(storage_.size()) - 1);
    while (i > 0 && storage_[static_cast<std::size_t>(i - 1)].distance() > distance) {
      storage_[static_cast<std::size_t>(i)] = storage_[static_cast<std::size_t>(i - 1)];
      --i;
    }
    fill(storage_[static_cast<std::size_t>(i)]);
    count_ = std::min(count_ + 1, static_cast<int>(storage_.size()));
  }

 private:
  std::span<RaycastHit> storage_;
  int count_ = 0;
};

b2AABB Around(const b2Vec2& p, float r) {
  b2AABB box;
  box.lowerBound = {p.x - r, p.y - r};
  box.upperBound = {p.x + r, p.y + r};
  return box;
}

// The point of the shape nearest to p (p itself when inside).
b2Vec2 NearestPoint(const PlacedShape& placed, const b2Vec2& p) {
  // The point is given to Box2D as a circle of radius zero, already in world coordinates, hence
  // the identity transform for it.
  b2CircleShape point;
  point.m_p = p;
  point.m_radius = 0.0f;
  b2DistanceInput input;
  input.proxyA.Set(placed.shape, 0);
  input.proxyB.Set(&point, 0);
  input.transformA = placed.at;
  input.transformB.SetIdentity();
  // Counts the shape's radius, so that for a circle the answer lies on its rim and not at its
  // centre.
  input.useRadii = true;
  b2SimplexCache cache;
  // Box2D reads the cache as a starting guess; a zero count makes it start afresh instead of from
  // uninitialised memory.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance > 0.0f ? output.pointA : p;
}

}  // namespace

// Friend access to RaycastHit's fields.
struct HitWriter {
  // All four fields are written together, so nothing of an earlier hit survives in a slot that is
  // reused.
  static void Write(RaycastHit& hit, Collider* collider, const glm::vec3& point, const glm::vec3& normal, float distance) {
    hit.collider_ = collider;
    hit.point_ = point;
    hit.normal_ = normal;
    hit.distance_ = distance;
  }
};

int PhysicsQueries::Capacity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) return 1;
  // Counts every broad-phase proxy and every trigger volume as a possible hit. At least one slot
  // is given even for an empty world.
  return std::max(1, world->world().GetProxyCount() + static_cast<int>(world->triggers().volumeCount()));
}

int PhysicsQueries::Run(const Cast& cast, std::span<RaycastHit> results) {
  PhysicsWorld* world = PhysicsWorld::Current();
  const float length3 = Vector3::Magnitude(cast.direction);
  // The negated comparison also turns away a NaN distance, and a zero direction must go before the
  // division below.
  if (!world || results.empty() || !(cast.maxDistance > 0.0f) || length3 <= 0.0f) return 0;
  // This has to come before any shape is collected, because it can move the bodies and colliders
  // the query is about to read.
  if (Physics::autoSyncTransforms()) world->SyncTransforms();
  b2World& w = world->world();
  const Filter filter(cast.layerMask, cast.triggers);
  // The default distance is infinite, and infinity times a zero direction component would make the
  // travel below NaN.
  const float maxDistance = std::min(cast.maxDistance, kLongestCast);
  // With a unit direction, a fraction of the cast times maxDistance is a length in world units.
  const glm::vec3 dir = cast.direction / length3;
  const float horizontal = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  const b2Vec2 start{cast.origin.x, cast.origin.z};
  NearestHits hits(results);

  // A direction of (0.0005, -1, 0) is taken as vertical, while (0.01, -1, 0) still travels through
  // the plane, covering about a hundredth of its length there.
  if (horizontal < kVerticalShare) {
    // Straight down (or up): an overlap in the plane, ordered by height.
    const bool down = dir.y < 0.0f;
    b2CircleShape probe;
    probe.m_p = start;
    probe.m_radius = cast.radius;
    auto& found = world->queryScratch_;
    // A ray has no radius, so a tiny one keeps the search box from shrinking to a point.
    Gather(*world, Around(start, std::max(cast.radius, 1e-4f)), filter, found);
    b2Transform identity;
    identity.SetIdentity();
    for (const PlacedShape& placed : found) {
      const bool overlaps = cast.radius > 0.0f ? plane_overlap::ShapesOverlap(probe, identity, *placed.shape, placed.at)
                                               : placed.shape->TestPoint(placed.at, start);
      if (!overlaps) continue;
      Collider* collider = placed.collider;
      float bottom = 0.0f;
      float top = 0.0f;
      collider->VerticalExtent(bottom, top);
      const float surface = down ? top : bottom;
      // From height 10 straight down onto a top at 2 the distance is 8. An origin already below
      // that top gives 0 instead of a negative distance, so such a collider still counts and sorts
      // first.
      const float distance = std::max(0.0f, down ? cast.origin.y - top : bottom - cast.origin.y);
      const b2Vec2 at = cast.radius > 0.0f ? NearestPoint(placed, start) : start;
      hits.Offer(distance, [&](RaycastHit& hit) {
        // The second component of a plane vector is world z, so the height goes between the two.
        // The normal faces back against the cast.
        HitWriter::Write(hit, collider, {at.x, surface, at.y}, {0.0f, down ? 1.0f : -1.0f, 0.0f}, distance);
      });
    }
    return hits.count();
  }

  // Any other direction: a cast through the plane over the horizontal share.
  const b2Vec2 travel{dir.x * maxDistance, dir.z * maxDistance};
  // The travel is shortened to its horizontal share but still stands for the full maxDistance.
  // With direction (0.6, -0.8, 0) and maxDistance 10 it is 6 along x; a hit at fraction 0.5 is
  // then reported at distance 5, 4 below the origin's height.
  const b2Vec2 end = start + travel;
  auto report = [&](Collider* collider, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    const float distance = fraction * maxDistance;
    const float height = cast.origin.y + dir.y * distance;
    hits.Offer(distance, [&](RaycastHit& hit) {
      HitWriter::Write(hit, collider, {point.x, height, point.y}, {normal.x, 0.0f, normal.y}, distance);
    });
  };

  if (cast.radius <= 0.0f) {
    const bool nearestOnly = results.size() == 1;
    struct Ray final : b2RayCastCallback {
      const Filter& filter;
      decltype(report)& onHit;
      bool nearestOnly;
      Ray(const Filter& f, decltype(report)& r, bool n) : filter(f), onHit(r), nearestOnly(n) {}
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // Box2D reads -1 as passing over this fixture and going on with the ray unchanged.
        if (!filter.Accepts(*ColliderOf(f))) return -1.0f;
        onHit(ColliderOf(f), point, normal, fraction);
        // Returning the fraction clips the ray there, so farther fixtures are skipped, which suits
        // a single result. With more slots it must stay at full length, since Box2D reports
        // fixtures in no order of distance.
        return nearestOnly ? fraction : 1.0f;
      }
    } ray(filter, report, nearestOnly);
    w.RayCast(&ray, start, end);
    if (filter.triggers) {
      // Triggers are cast over the full length, not just up to the nearest solid; Offer then
      // settles which is nearer, and a solid wins a tie because it was offered first.
      world->triggers().RayCast(start, end, [&](Collider& collider, const b2Vec2& point, const b2Vec2& normal,
                                                float fraction) {
        if (!filter.Accepts(collider)) return false;
        report(&collider, point, normal, fraction);
        return true;
      }, nearestOnly);
    }
    return hits.count();
  }

  // A circle swept through the plane.
  b2CircleShape probe;
  // The circle sits at its own origin and is placed by transformB below, unlike the vertical case,
  // where the start is in the shape itself.
  probe.m_p.SetZero();
  probe.m_radius = cast.radius;
  b2AABB swept;
  // The box spans the whole path, so on a diagonal cast it also takes in shapes far from the line;
  // the shape cast below rules those out.
  swept.lowerBound = {std::min(start.x, end.x) - cast.radius, std::min(start.y, end.y) - cast.radius};
  swept.upperBound = {std::max(start.x, end.x) + cast.radius, std::max(start.y, end.y) + cast.radius};
  auto& found = world->queryScratch_;
  Gather(*world, swept, filter, found);
  for (const PlacedShape& placed : found) {
    b2ShapeCastInput input;
    input.proxyA.Set(placed.shape, 0);
    input.proxyB.Set(&probe, 0);
    input.transformA = placed.at;
    input.transformB.Set(start, 0.0f);
    input.translationB = travel;
    b2ShapeCastOutput output;
    // lambda is the share of the travel covered before contact, so it serves as the fraction just
    // as a ray's does.
    if (b2ShapeCast(&output, &input)) report(placed.collider, output.point, output.normal, output.lambda);
  }
  return hits.count();
}

int PhysicsQueries::Overlap(const glm::vec3& position, float radius, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers, std::span<Collider*> results) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world || results.empty()) return 0;
  if (Physics::autoSyncTransforms()) world->SyncTransforms();
  const Filter filter(layerMask, triggers);
  const b2Vec2 center{position.x, position.z};
  b2CircleShape probe;
  probe.m_p = center;
  // A negative radius acts as zero: the probe shrinks to a point and the loop below uses the point
  // test.
  probe.m_radius = std::max(radius, 0.0f);
  auto& found = world->queryScratch_;
  Gather(*world, Around(center, std::max(radius, 1e-4f)), filter, found);
  b2Transform identity;
  identity.SetIdentity();
  int count = 0;
  for (const PlacedShape& placed : found) {
    // Stops as soon as the results are full. They are not sorted by distance, so with too little
    // room solids are kept ahead of triggers, whatever their distance.
    if (count == static_cast<int>(results.size())) break;
    const bool overlaps = radius > 0.0f ? plane_overlap::ShapesOverlap(probe, identity, *placed.shape, placed.at)
                                        : placed.shape->TestPoint(placed.at, center);
    if (overlaps) results[static_cast<std::size_t>(count++)] = placed.collider;
  }
  return count;
}

// ---- Physics' query functions ----

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  // A span of one slot makes Run keep just the nearest hit. On a miss the caller's hit is left as
  // it was.
  return PhysicsQueries::Run({origin, direction, 0.0f, maxDistance, layerMask, triggers}, {&hit, 1}) > 0;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits(static_cast<std::size_t>(PhysicsQueries::Capacity()));
  // The list is made large enough beforehand and then cut to the number written, so no unfilled
  // hits remain at its end.
  hits.resize(static_cast<std::size_t>(RaycastNonAlloc(origin, direction, hits, maxDistance, layerMask, triggers)));
  return hits;
}

int Physics::RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, std::span<RaycastHit> results,
                             float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return PhysicsQueries::Run({origin, direction, 0.0f, maxDistance, layerMask, triggers}, results);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  // A radius of zero or less turns the sphere into a plain ray.
  return PhysicsQueries::Run({origin, direction, std::max(radius, 0.0f), maxDistance, layerMask, triggers}, {&hit, 1}) >
         0;
}

bool Physics::CheckSphere(const glm::vec3& position, float radius, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
  // One slot is enough for a yes or no, and lets Overlap stop testing after the first collider
  // found.
  Collider* any = nullptr;
  return PhysicsQueries::Overlap(position, radius, layerMask, triggers, {&any, 1}) > 0;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& position, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return PhysicsQueries::Overlap(position, radius, layerMask, triggers, results);
}

}  // namespace platform
