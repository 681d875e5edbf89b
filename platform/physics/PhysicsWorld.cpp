#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "platform/core/Log.h"
#include "platform/physics/Box2DFastPaths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixtureOwner.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneMapping.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Spreads a body's address over the word, so that the exclusive or of a set of them
// tells that set from any other.
std::uint64_t AwakeMark(const b2Body* body) {
  std::uint64_t x = reinterpret_cast<std::uintptr_t>(body);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return x;
}

struct FixtureCollector final : b2QueryCallback {
  std::vector<b2Fixture*>& out;
  explicit FixtureCollector(std::vector<b2Fixture*>& o) : out(o) {}
  bool ReportFixture(b2Fixture* fixture) override {
    out.push_back(fixture);
    return true;
  }
};
}  // namespace

// Box2D's hooks: the layer matrix decides which pairs may meet, and contact reports
// made during a step become the step's messages.
class ContactRecorder final : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactRecorder(PhysicsWorld& world) : world_(world) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return Physics::LayersCollide(ColliderOf(a)->gameObject().layer(), ColliderOf(b)->gameObject().layer());
  }
  void BeginContact(b2Contact* contact) override { world_.OnBeginContact(*contact); }
  void EndContact(b2Contact* contact) override { world_.OnEndContact(*contact); }

 private:
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      recorder_(std::make_unique<ContactRecorder>(*this)),
      epoch_(++epochCounter_) {
  world_->SetContactListener(recorder_.get());
  world_->SetContactFilter(recorder_.get());
  // Discrete collision, as the phone engine's bodies use by default: arena speeds
  // stay far below a shape's size per step, and sweeping costs a quarter of the step.
  world_->SetContinuousPhysics(false);
  // Forces are rare here (velocities and impulses move nearly everything); clearing
  // them after a step that had some spares a pass over every body on the others.
  world_->SetAutoClearForces(false);
  bodies_.reserve(256);
  colliders_.reserve(256);
  events_.reserve(256);
  kinematicPairs_.reserve(64);
  moving_.reserve(256);
  woken_.reserve(64);
  kinematic_.reserve(16);
  receivers_.reserve(32);
  fixtureScratch_.reserve(64);
  queryScratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // A world made later may take this one's memory; its contacts start unknown.
  box2d_fast_paths::ContactsMayHaveChanged();
}

void PhysicsWorld::ReportMissing() {
  LocatedModule::ReportMissing("physics: no PhysicsWorld is installed; bodies and colliders stay out of any world");
}

void PhysicsWorld::AfterFixedUpdate() {
  if (Physics::autoSimulation()) Simulate(Time::fixedDeltaTime());
}

b2Body& PhysicsWorld::StaticBody() {
  if (!staticBody_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    staticBody_ = world_->CreateBody(&def);
  }
  return *staticBody_;
}

void PhysicsWorld::OnSceneUnloading() {
  events_.clear();
  kinematicPairs_.clear();
}

// ---- membership ----

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.worldIndex_ != static_cast<std::size_t>(-1)) return;
  body.worldIndex_ = bodies_.size();
  bodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  const std::size_t i = body.worldIndex_;
  if (i == static_cast<std::size_t>(-1)) return;
  bodies_[i] = bodies_.back();
  bodies_[i]->worldIndex_ = i;
  bodies_.pop_back();
  body.worldIndex_ = static_cast<std::size_t>(-1);
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.worldIndex_ != static_cast<std::size_t>(-1)) return;
  collider.worldIndex_ = colliders_.size();
  colliders_.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  const std::size_t i = collider.worldIndex_;
  if (i == static_cast<std::size_t>(-1)) return;
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  collider.worldIndex_ = static_cast<std::size_t>(-1);
}

void PhysicsWorld::ForgetPairs(const Collider& collider) {
  std::erase_if(kinematicPairs_, [&](const KinematicPair& p) { return p.a == &collider || p.b == &collider; });
}

void PhysicsWorld::WakeBodiesTouching(b2Fixture& fixture) {
  fixtureScratch_.clear();
  FixtureCollector collect(fixtureScratch_);
  world_->QueryAABB(&collect, fixture.GetAABB(0));
  for (b2Fixture* f : fixtureScratch_)
    if (f->GetBody()->GetType() == b2_dynamicBody && !f->GetBody()->IsAwake()) f->GetBody()->SetAwake(true);
  fixtureScratch_.clear();
}

void PhysicsWorld::RefilterLayers(std::uint32_t layers) {
  for (Collider* collider : colliders_)
    if (collider->fixture_ && (layers >> collider->gameObject().layer() & 1u)) collider->fixture_->Refilter();
}

// ---- the step ----

void PhysicsWorld::SyncTransforms() {
  for (Rigidbody* body : bodies_)
    if (body->transform().changeStamp() != body->syncedStamp_) body->TeleportToTransform();
  for (Collider* collider : colliders_) {
    const int layer = collider->gameObject().layer();
    if (layer != collider->filteredLayer_) {
      collider->filteredLayer_ = layer;
      if (collider->fixture_) collider->fixture_->Refilter();
    }
    // A collider on its body's own object moved exactly when the body did, which the
    // loop above has just brought up to date.
    const Rigidbody* body = collider->body_;
    const bool movesWithBody = body && body->worldIndex_ != static_cast<std::size_t>(-1) &&
                               &body->transform() == &collider->transform();
    const std::uint64_t stamp = movesWithBody ? body->syncedStamp_ : collider->transform().changeStamp();
    if (stamp != collider->seenStamp_) {
      collider->seenStamp_ = stamp;
      collider->Refresh();
    }
  }
}

std::uint64_t PhysicsWorld::CollectMovingBodies(std::vector<Rigidbody*>& moving, std::vector<Rigidbody*>& kinematic) {
  moving.clear();
  kinematic.clear();
  std::uint64_t awake = 0;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // Type and flags share the body's first cache line; a sleeper is passed over
    // without reading further.
    const b2BodyType type = b->GetType();
    if (type == b2_staticBody || !b->IsEnabled() || (!b->IsAwake() && type != b2_kinematicBody)) continue;
    auto* body = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer);
    if (!body) continue;
    if (type == b2_kinematicBody) kinematic.push_back(body);
    if (b->IsAwake()) {
      moving.push_back(body);
      awake ^= AwakeMark(b);
    }
  }
  return awake;
}

std::uint64_t PhysicsWorld::CollectWokenBodies(std::vector<Rigidbody*>& woken) {
  woken.clear();
  std::uint64_t awake = 0;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    auto* body = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer);
    if (!body) continue;
    awake ^= AwakeMark(b);
    if (body->tendedInStep_ != stepCount_) woken.push_back(body);
  }
  return awake;
}

void PhysicsWorld::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  SyncTransforms();
  // Only bodies that can move are tended to around the step: those awake now (whatever
  // game code or the sync touched is woken) and those the step wakes. Hundreds of
  // chickens and pieces lying still cost nothing this way.
  ++stepCount_;
  // A body woken since the last step has contacts with sleepers that the world has not
  // brought up to date; Box2D's pass at the start of the step must see to them.
  if (CollectMovingBodies(moving_, kinematic_) != awakeAfterStep_) box2d_fast_paths::ContactsMayHaveChanged();
  for (Rigidbody* body : moving_) {
    body->tendedInStep_ = stepCount_;
    body->BeforeStep(dt);
  }
  events_.clear();
  stepping_ = true;
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  if (forcesApplied_) {
    world_->ClearForces();
    forcesApplied_ = false;
  }
  // Box2D evaluates new overlaps at the start of the next step; evaluating them now
  // reports what this step brought together with it. (This is what a step of no time
  // would do, without its force clearing and timers.)
  auto& contacts = const_cast<b2ContactManager&>(world_->GetContactManager());
  contacts.FindNewContacts();
  const std::uint64_t solidChangesBefore = solidTouchChanges_;
  contacts.Collide();
  // A solid pair that began or ended touching woke its bodies, and contacts of theirs
  // that the pass had already passed over as asleep are behind.
  if (solidTouchChanges_ == solidChangesBefore) box2d_fast_paths::ContactsAreCurrent(contacts);
  stepping_ = false;
  // Which bodies are awake as the contacts were brought up to date, and which of them
  // the step woke.
  awakeAfterStep_ = CollectWokenBodies(woken_);
  // Those that fell asleep in the step moved in it too.
  for (Rigidbody* body : moving_) body->AfterStep();
  for (Rigidbody* body : woken_) body->AfterStep();
  UpdateKinematicOverlaps();
  Deliver();
}

void PhysicsWorld::OnBeginContact(b2Contact& contact) {
  if (!stepping_) return;
  b2Fixture* fa = contact.GetFixtureA();
  b2Fixture* fb = contact.GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) ++solidTouchChanges_;
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  Event e{};
  e.a = a;
  e.b = b;
  e.generationA = a->generation_;
  e.generationB = b->generation_;
  if (fa->IsSensor() || fb->IsSensor()) {
    e.kind = EventKind::TriggerEnter;
    events_.push_back(e);
    return;
  }
  e.kind = EventKind::CollisionEnter;
  // Sub-stepping can report the same contact twice in one step; the phone engine
  // sends one message.
  for (const Event& seen : events_)
    if (seen.kind == EventKind::CollisionEnter && seen.a == a && seen.b == b) return;
  b2WorldManifold manifold;
  contact.GetWorldManifold(&manifold);
  e.pointCount = std::min(contact.GetManifold()->pointCount, 2);
  e.normal = {manifold.normal.x, manifold.normal.y};
  for (int i = 0; i < e.pointCount; ++i) e.points[i] = {manifold.points[i].x, manifold.points[i].y};
  const b2Vec2 at = e.pointCount > 0 ? manifold.points[0] : fa->GetBody()->GetPosition();
  const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
  const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
  e.velocityA = {va.x, 0.0f, va.y};
  e.velocityB = {vb.x, 0.0f, vb.y};
  events_.push_back(e);
}

void PhysicsWorld::OnEndContact(b2Contact& contact) {
  // Outside a step an end comes from a shape or body leaving the world, which the
  // phone engine does not report.
  if (!stepping_) return;
  b2Fixture* fa = contact.GetFixtureA();
  b2Fixture* fb = contact.GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) {
    ++solidTouchChanges_;
    return;
  }
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  Event e{};
  e.kind = EventKind::TriggerExit;
  e.a = a;
  e.b = b;
  e.generationA = a->generation_;
  e.generationB = b->generation_;
  events_.push_back(e);
}

// ---- trigger meetings Box2D does not make ----

void PhysicsWorld::UpdateKinematicOverlaps() {
  for (KinematicPair& pair : kinematicPairs_) pair.seen = false;
  FixtureCollector collect(fixtureScratch_);
  for (Rigidbody* body : kinematic_) {
    b2Body* self = body->body_;
    for (b2Fixture* f = self->GetFixtureList(); f; f = f->GetNext()) {
      fixtureScratch_.clear();
      world_->QueryAABB(&collect, f->GetAABB(0));
      for (b2Fixture* g : fixtureScratch_) {
        b2Body* other = g->GetBody();
        if (other == self || other->GetType() == b2_dynamicBody) continue;  // Box2D's own business
        // Of two kinematic bodies the one placed first in the world's list reports the
        // pair: an order that, unlike addresses, is the same in every build and run.
        if (other->GetType() == b2_kinematicBody &&
            reinterpret_cast<const Rigidbody*>(other->GetUserData().pointer)->worldIndex_ < body->worldIndex_)
          continue;
        if (!f->IsSensor() && !g->IsSensor()) continue;
        Collider* a = ColliderOf(f);
        Collider* b = ColliderOf(g);
        if (!Physics::LayersCollide(a->gameObject().layer(), b->gameObject().layer())) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, self->GetTransform(), other->GetTransform())) continue;
        NoteKinematicOverlap(*a, *b);
      }
    }
  }
  for (std::size_t i = 0; i < kinematicPairs_.size();) {
    const KinematicPair& pair = kinematicPairs_[i];
    if (pair.seen) {
      ++i;
      continue;
    }
    Event e{};
    e.kind = EventKind::TriggerExit;
    e.a = pair.a;
    e.b = pair.b;
    e.generationA = pair.generationA;
    e.generationB = pair.generationB;
    events_.push_back(e);
    kinematicPairs_[i] = kinematicPairs_.back();
    kinematicPairs_.pop_back();
  }
}

void PhysicsWorld::NoteKinematicOverlap(Collider& a, Collider& b) {
  for (KinematicPair& pair : kinematicPairs_) {
    if ((pair.a == &a && pair.b == &b) || (pair.a == &b && pair.b == &a)) {
      pair.seen = true;
      return;
    }
  }
  kinematicPairs_.push_back({&a, &b, a.generation_, b.generation_, true});
  Event e{};
  e.kind = EventKind::TriggerEnter;
  e.a = &a;
  e.b = &b;
  e.generationA = a.generation_;
  e.generationB = b.generation_;
  events_.push_back(e);
}

// ---- delivery ----

void PhysicsWorld::Deliver() {
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Event e = events_[i];
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
  events_.clear();
}

void PhysicsWorld::DeliverSide(const Event& e, bool sideA) {
  Collider& self = sideA ? *e.a : *e.b;
  Collider& other = sideA ? *e.b : *e.a;
  auto live = [&] { return e.a->IsLive(e.generationA) && e.b->IsLive(e.generationB); };
  if (!live()) return;

  Collision collision;
  if (e.kind == EventKind::CollisionEnter) {
    collision.collider_ = &other;
    collision.gameObject_ = &other.gameObject();
    collision.rigidbody_ = other.body_;
    collision.transform_ = other.body_ ? &other.body_->transform() : &other.transform();
    collision.relativeVelocity_ = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.contactCount_ = e.pointCount;
    const glm::vec2 n = sideA ? -e.normal : e.normal;
    for (int i = 0; i < e.pointCount; ++i) {
      ContactPoint& point = collision.contacts_[static_cast<std::size_t>(i)];
      point.point = {e.points[i].x, self.transform().position().y, e.points[i].y};
      point.normal = {n.x, 0.0f, n.y};
      point.thisCollider = &self;
      point.otherCollider = &other;
    }
  }

  GameObject& own = self.gameObject();
  Rigidbody* body = self.body_;
  DeliverTo(own, e.kind, other, collision);
  if (body && &body->gameObject() != &own && live()) DeliverTo(body->gameObject(), e.kind, other, collision);
}

void PhysicsWorld::DeliverTo(GameObject& object, EventKind kind, Collider& other, const Collision& collision) {
  if (!object.activeInHierarchy()) return;
  // The list is a stack so that a handler's own queries cannot disturb it.
  const std::size_t begin = receivers_.size();
  object.GetComponents<Component>(receivers_);
  const std::size_t end = receivers_.size();
  for (std::size_t i = begin; i < end && object.activeInHierarchy(); ++i) {
    Component* c = receivers_[i];
    switch (kind) {
      case EventKind::TriggerEnter: c->OnTriggerEnter(other); break;
      case EventKind::TriggerExit: c->OnTriggerExit(other); break;
      case EventKind::CollisionEnter: c->OnCollisionEnter(collision); break;
    }
  }
  receivers_.resize(begin);
}

}  // namespace platform
