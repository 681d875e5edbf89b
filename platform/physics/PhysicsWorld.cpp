#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "platform/core/Log.h"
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

 private:
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      recorder_(std::make_unique<ContactRecorder>(*this)),
      triggers_(std::make_unique<TriggerPass>(*world_)),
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
  begunEarly_.reserve(64);
  meetings_.reserve(256);
  moving_.reserve(256);
  woken_.reserve(64);
  receivers_.reserve(32);
  alone_.reserve(256);
  boxScratch_.reserve(8);
  nonStatic_.reserve(256);
  movedBodies_.reserve(64);
  movedColliders_.reserve(64);
  movedBodiesScratch_.reserve(64);
  movedCollidersScratch_.reserve(64);
  fixtureScratch_.reserve(64);
  queryScratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::ReportMissing() {
  LocatedModule::ReportMissing("physics: no PhysicsWorld is installed; bodies and colliders stay out of any world");
}

void PhysicsWorld::AfterFixedUpdate() {
  if (Physics::autoSimulation()) Simulate(Time::fixedDeltaTime());
}

void PhysicsWorld::OnSceneUnloading() {
  events_.clear();
  begunEarly_.clear();
}

// ---- membership ----

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.worldIndex_ != static_cast<std::size_t>(-1)) return;
  body.worldIndex_ = bodies_.size();
  bodies_.push_back(&body);
  body.transformMoved_ = false;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  const std::size_t i = body.worldIndex_;
  if (i == static_cast<std::size_t>(-1)) return;
  if (body.transformMoved_) {
    std::erase(movedBodies_, &body);
    body.transformMoved_ = false;
  }
  bodies_[i] = bodies_.back();
  bodies_[i]->worldIndex_ = i;
  bodies_.pop_back();
  body.worldIndex_ = static_cast<std::size_t>(-1);
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.worldIndex_ != static_cast<std::size_t>(-1)) return;
  collider.worldIndex_ = colliders_.size();
  colliders_.push_back(&collider);
  collider.transformMoved_ = false;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  const std::size_t i = collider.worldIndex_;
  if (i == static_cast<std::size_t>(-1)) return;
  if (collider.transformMoved_) {
    std::erase(movedColliders_, &collider);
    collider.transformMoved_ = false;
  }
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  collider.worldIndex_ = static_cast<std::size_t>(-1);
}

void PhysicsWorld::WakeBodiesTouching(b2Fixture& fixture) {
  fixtureScratch_.clear();
  FixtureCollector collect(fixtureScratch_);
  world_->QueryAABB(&collect, fixture.GetAABB(0));
  for (b2Fixture* f : fixtureScratch_)
    if (f->GetBody()->GetType() == b2_dynamicBody && !f->GetBody()->IsAwake()) f->GetBody()->SetAwake(true);
  fixtureScratch_.clear();
}

void PhysicsWorld::CountSolid(int layer, int change) {
  if (layer < 0 || layer >= 32) return;
  int& count = solidCounts_[layer];
  count += change;
  if (count > 0) {
    solidLayers_ |= 1u << layer;
  } else {
    solidLayers_ &= ~(1u << layer);
  }
}

void PhysicsWorld::RefilterLayers(std::uint32_t layers) {
  for (Collider* collider : colliders_) {
    if (!(layers >> collider->gameObject().layer() & 1u)) continue;
    if (collider->fixture_) {
      collider->fixture_->Refilter();
      NotePairsPending(*collider->fixture_);
    }
    triggers_->MarkChanged(*collider);
  }
}

// ---- the step ----

void PhysicsWorld::SyncTransforms() {
  // Only what game code moved since the last step is looked at, in the order of the
  // lists of all bodies and colliders, as if each of them had been looked at in turn.
  if (!movedBodies_.empty()) {
    movedBodiesScratch_.swap(movedBodies_);
    std::sort(movedBodiesScratch_.begin(), movedBodiesScratch_.end(),
              [](const Rigidbody* a, const Rigidbody* b) { return a->worldIndex_ < b->worldIndex_; });
    for (Rigidbody* body : movedBodiesScratch_)
      if (body->transformMoved_) body->TeleportToTransform();
    movedBodiesScratch_.clear();
  }
  // Layers change seldom; until one does, each collider's own record of its layer holds.
  const std::uint64_t layers = GameObject::layerVersion();
  const bool layersMoved = layers != layersSeen_;
  layersSeen_ = layers;
  if (!layersMoved && movedColliders_.empty()) return;
  movedCollidersScratch_.swap(movedColliders_);
  if (layersMoved) {
    for (Collider* collider : colliders_) {
      const int layer = collider->gameObject().layer();
      if (layer != collider->filteredLayer_) {
        if (collider->fixture_) {
          CountSolid(collider->filteredLayer_, -1);
          CountSolid(layer, 1);
        }
        collider->filteredLayer_ = layer;
        if (collider->fixture_) {
          collider->fixture_->Refilter();
          NotePairsPending(*collider->fixture_);
        }
        triggers_->Follow(*collider);  // a trigger moves to its new layer's tree
      }
      if (collider->transformMoved_) {
        collider->transformMoved_ = false;
        collider->Refresh();
      }
    }
  } else {
    std::sort(movedCollidersScratch_.begin(), movedCollidersScratch_.end(),
              [](const Collider* a, const Collider* b) { return a->worldIndex_ < b->worldIndex_; });
    for (Collider* collider : movedCollidersScratch_) {
      if (!collider->transformMoved_) continue;
      collider->transformMoved_ = false;
      collider->Refresh();
    }
  }
  movedCollidersScratch_.clear();
}

const std::vector<b2Body*>& PhysicsWorld::NonStaticBodies() {
  // Box2D puts a new body at the head of its list and unlinks one that goes, so the
  // order of the others stays; the list is taken anew whenever one of ours came or went.
  const int count = world_->GetBodyCount();
  if (nonStaticVersion_ != bodiesVersion_ || nonStaticBodyCount_ != count) {
    nonStatic_.clear();
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
      if (b->GetType() != b2_staticBody) nonStatic_.push_back(b);
    nonStaticVersion_ = bodiesVersion_;
    nonStaticBodyCount_ = count;
  }
  return nonStatic_;
}

void PhysicsWorld::CollectMovingBodies(std::vector<Rigidbody*>& moving) {
  moving.clear();
  for (b2Body* b : NonStaticBodies()) {
    // Type and flags share the body's first cache line; a sleeper is passed over
    // without reading further.
    if (!b->IsAwake() || !b->IsEnabled()) continue;
    if (auto* body = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer)) moving.push_back(body);
  }
}

void PhysicsWorld::CollectWokenBodies(std::vector<Rigidbody*>& woken, bool everyBody) {
  woken.clear();
  if (everyBody) {
    for (b2Body* b : NonStaticBodies()) {
      if (!b->IsAwake() || !b->IsEnabled()) continue;
      auto* body = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer);
      if (body && body->tendedInStep_ != stepCount_) woken.push_back(body);
    }
    return;
  }
  // A step wakes only what touches, or touched at its start, something awake in it, and
  // so on from there: the contacts of the bodies tended to lead to all it woke.
  for (Rigidbody* body : moving_) NoteWokenNeighbours(*body->body_, woken);
  for (std::size_t i = 0; i < woken.size(); ++i) NoteWokenNeighbours(*woken[i]->body_, woken);
  // In the order of Box2D's list, as a walk over it would find them (seldom more than one).
  if (woken.size() < 2) return;
  woken.clear();
  for (b2Body* b : NonStaticBodies()) {
    auto* body = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer);
    if (body && body->wokenInStep_ == stepCount_) woken.push_back(body);
  }
}

void PhysicsWorld::NoteWokenNeighbours(b2Body& from, std::vector<Rigidbody*>& woken) {
  auto note = [&](b2Body& b) {
    if (!b.IsAwake() || !b.IsEnabled() || b.GetType() == b2_staticBody) return;
    auto* body = reinterpret_cast<Rigidbody*>(b.GetUserData().pointer);
    if (!body || body->tendedInStep_ == stepCount_ || body->wokenInStep_ == stepCount_) return;
    body->wokenInStep_ = stepCount_;
    woken.push_back(body);
  };
  for (b2ContactEdge* edge = from.GetContactList(); edge; edge = edge->next) note(*edge->other);
  for (b2JointEdge* edge = from.GetJointList(); edge; edge = edge->next) note(*edge->other);
}

void PhysicsWorld::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  SyncTransforms();
  // Only bodies that can move are tended to around the step: those awake now (whatever
  // game code or the sync touched is woken) and those the step wakes. Hundreds of
  // bodies lying still cost nothing this way.
  ++stepCount_;
  CollectMovingBodies(moving_);
  for (Rigidbody* body : moving_) {
    body->tendedInStep_ = stepCount_;
    body->BeforeStep(dt);
  }
  TakeOutFreeBodies(dt);
  events_.clear();
  // Contacts ended by what was done to Box2D's world since the last step (shapes moved
  // by hand, refiltered, retyped) wake their bodies in the step, whatever they touch.
  const bool pairsWereTouched = pairsTouched_;
  pairsTouched_ = false;
  stepping_ = true;
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  stepping_ = false;
  PutBackFreeBodies();
  begunEarly_.clear();
  if (forcesApplied_) {
    world_->ClearForces();
    forcesApplied_ = false;
  }
  CollectWokenBodies(woken_, pairsWereTouched);
  // Those that fell asleep in the step moved in it too.
  for (Rigidbody* body : moving_) body->AfterStep();
  for (Rigidbody* body : woken_) body->AfterStep();
  ReportContactsBegunInStep();
  RecordTriggerMeetings(dt);
  Deliver();
}

// ---- bodies that meet nothing ----

const b2AABB& PhysicsWorld::TreeBoxOf(const b2Fixture& fixture, int child) const {
  // The box a fixture reports is the first member of its broad-phase proxy, which also
  // names the proxy's node in the tree.
  const auto& proxy = reinterpret_cast<const b2FixtureProxy&>(fixture.GetAABB(child));
  return world_->GetContactManager().m_broadPhase.GetFatAABB(proxy.proxyId);
}

void PhysicsWorld::NotePairsPending(b2Fixture& fixture) {
  pairsTouched_ = true;
  b2Body& owner = *fixture.GetBody();
  if (!owner.IsEnabled()) return;
  // Box2D will pair the proxy with every proxy its box overlaps; the bodies of both
  // sides of such a pair have a contact in the coming step.
  const int layer = ColliderOf(&fixture)->gameObject().layer();
  const std::uint64_t coming = stepCount_ + 1;
  const int children = fixture.GetShape()->GetChildCount();
  for (int i = 0; i < children; ++i) {
    fixtureScratch_.clear();
    FixtureCollector collect(fixtureScratch_);
    world_->QueryAABB(&collect, TreeBoxOf(fixture, i));
    bool paired = false;
    for (b2Fixture* other : fixtureScratch_) {
      b2Body* body = other->GetBody();
      if (body == &owner || !Physics::LayersCollide(layer, ColliderOf(other)->gameObject().layer())) continue;
      paired = true;
      if (auto* rigidbody = reinterpret_cast<Rigidbody*>(body->GetUserData().pointer))
        rigidbody->pairedBeforeStep_ = coming;
    }
    if (auto* rigidbody = reinterpret_cast<Rigidbody*>(owner.GetUserData().pointer); paired && rigidbody)
      rigidbody->pairedBeforeStep_ = coming;
  }
  fixtureScratch_.clear();
}

void PhysicsWorld::NotePairsPending(b2Body& body) {
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) NotePairsPending(*f);
}

bool PhysicsWorld::MovesAlone(Rigidbody& body, float dt, FreeMotion& motion) const {
  const b2Body& b = *body.body_;
  // Forces are not readable, and a centre away from the origin would round differently.
  if (b.GetType() != b2_dynamicBody || b.GetJointList() || !b.IsSleepingAllowed()) return false;
  if (b.GetLocalCenter() != b2Vec2_zero) return false;
  // A body meets nothing in this step when none of its contacts touches at its start,
  // where the step brings them up to date, and no new one comes: Box2D pairs proxies only
  // at the end of a step and at the start of the next, for those touched in between.
  if (body.pairedBeforeStep_ == stepCount_) return false;
  for (const b2ContactEdge* edge = b.GetContactList(); edge; edge = edge->next) {
    b2Contact& contact = *edge->contact;
    if (contact.IsTouching()) return false;
    b2Manifold manifold;
    contact.Evaluate(&manifold, contact.GetFixtureA()->GetBody()->GetTransform(),
                     contact.GetFixtureB()->GetBody()->GetTransform());
    if (manifold.pointCount > 0) return false;
  }
  // Box2D's integration of a body in an island of its own, operation for operation.
  const float h = dt;
  b2Vec2 v = b.GetLinearVelocity();
  float w = b.GetAngularVelocity();
  v *= 1.0f / (1.0f + h * b.GetLinearDamping());
  w *= 1.0f / (1.0f + h * b.GetAngularDamping());
  const b2Vec2 translation = h * v;
  if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
  const float rotation = h * w;
  if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
  // A body slowing to rest is left to Box2D, whose sleep timer then runs as it would
  // have: any step in which the body moved fast set it back to zero.
  constexpr float kLinearSleep = b2_linearSleepTolerance * b2_linearSleepTolerance;
  constexpr float kAngularSleep = b2_angularSleepTolerance * b2_angularSleepTolerance;
  if (w * w <= kAngularSleep && b2Dot(v, v) <= kLinearSleep) return false;
  const b2Vec2 center = b.GetWorldCenter() + h * v;
  const float angle = b.GetAngle() + h * w;
  // A step that carries a shape out of its broad-phase box is left to Box2D, which gives
  // the new box room ahead of the motion; put there by hand, it would get none and be
  // put back in the tree again within a step or two. Box2D also renews a box that has
  // grown far larger than its shape.
  b2Transform next;
  next.p = center;
  // Without a turn the body keeps its rotation, which Box2D took from this same angle.
  if (w == 0.0f) {
    next.q = b.GetTransform().q;
  } else {
    next.q.Set(angle);
  }
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
    const int children = f->GetShape()->GetChildCount();
    for (int i = 0; i < children; ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, next, i);
      const b2AABB& tree = TreeBoxOf(*f, i);
      if (!tree.Contains(box)) return false;
      constexpr float kLargest = 5.0f * b2_aabbExtension;
      b2AABB largest;
      largest.lowerBound = box.lowerBound - b2Vec2(kLargest, kLargest);
      largest.upperBound = box.upperBound + b2Vec2(kLargest, kLargest);
      if (!largest.Contains(tree)) return false;
    }
  }
  motion.body = &body;
  motion.center = center;
  motion.angle = angle;
  motion.velocity = v;
  motion.angularVelocity = w;
  return true;
}

void PhysicsWorld::TakeOutFreeBodies(float dt) {
  alone_.clear();
  // Forces act through the step and Box2D does not tell them.
  if (forcesApplied_) return;
  for (Rigidbody* body : moving_) {
    FreeMotion motion;
    if (!MovesAlone(*body, dt, motion)) continue;
    // Asleep, the body stays out of the step's islands (its motion is kept here).
    body->body_->SetAwake(false);
    alone_.push_back(motion);
  }
}

void PhysicsWorld::PutBackFreeBodies() {
  for (const FreeMotion& m : alone_) {
    b2Body& b = *m.body->body_;
    // Nothing can have woken it in the step; if something did, the step's result stands.
    if (b.IsAwake()) continue;
    // A proxy that leaves its box is put back in the tree with a new one, and Box2D
    // pairs it at the next step's start.
    boxScratch_.clear();
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) boxScratch_.push_back(TreeBoxOf(*f, 0));
    b.SetAwake(true);
    b.SetTransform(m.center, m.angle);
    b.SetLinearVelocity(m.velocity);
    b.SetAngularVelocity(m.angularVelocity);
    std::size_t i = 0;
    for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext(), ++i) {
      const b2AABB& now = TreeBoxOf(*f, 0);
      const b2AABB& before = boxScratch_[i];
      if (now.lowerBound != before.lowerBound || now.upperBound != before.upperBound) NotePairsPending(*f);
    }
  }
  alone_.clear();
}

void PhysicsWorld::OnBeginContact(b2Contact& contact) {
  // Outside a step a begin comes from a shape or body entering the world, which the
  // next step reports again.
  if (!stepping_) return;
  Collider* a = ColliderOf(contact.GetFixtureA());
  Collider* b = ColliderOf(contact.GetFixtureB());
  // Reported already, by the pass after the step that made it.
  for (BegunEarly& early : begunEarly_) {
    if (early.a == a && early.b == b && early.generationA == a->generation_ && early.generationB == b->generation_) {
      early = begunEarly_.back();
      begunEarly_.pop_back();
      return;
    }
  }
  // Sub-stepping can report the same contact twice in one step; the phone engine
  // sends one message.
  for (const Event& seen : events_)
    if (seen.kind == EventKind::CollisionEnter && seen.a == a && seen.b == b) return;
  b2WorldManifold points;
  contact.GetWorldManifold(&points);
  RecordContactBegin(*contact.GetFixtureA(), *contact.GetFixtureB(), contact.GetManifold()->pointCount, points);
}

void PhysicsWorld::RecordContactBegin(b2Fixture& fa, b2Fixture& fb, int pointCount, const b2WorldManifold& points) {
  Collider* a = ColliderOf(&fa);
  Collider* b = ColliderOf(&fb);
  Event e{};
  e.kind = EventKind::CollisionEnter;
  e.a = a;
  e.b = b;
  e.generationA = a->generation_;
  e.generationB = b->generation_;
  e.pointCount = std::min(pointCount, 2);
  e.normal = {points.normal.x, points.normal.y};
  for (int i = 0; i < e.pointCount; ++i) e.points[i] = {points.points[i].x, points.points[i].y};
  const b2Vec2 at = e.pointCount > 0 ? points.points[0] : fa.GetBody()->GetPosition();
  const b2Vec2 va = fa.GetBody()->GetLinearVelocityFromWorldPoint(at);
  const b2Vec2 vb = fb.GetBody()->GetLinearVelocityFromWorldPoint(at);
  e.velocityA = {va.x, 0.0f, va.y};
  e.velocityB = {vb.x, 0.0f, vb.y};
  events_.push_back(e);
}

void PhysicsWorld::ReportContactsBegunInStep() {
  // Box2D brings its contacts up to date at the start of a step, so a pair the step has
  // just brought together would be reported a step late. The contacts not yet touching
  // are evaluated here, as that update will evaluate them, without changing any of them;
  // its report of the same begin is then passed over.
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
    if (c->IsTouching() || !c->IsEnabled()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    const bool activeA = ba->IsAwake() && ba->GetType() != b2_staticBody;
    const bool activeB = bb->IsAwake() && bb->GetType() != b2_staticBody;
    if (!activeA && !activeB) continue;
    const int ia = c->GetChildIndexA();
    const int ib = c->GetChildIndexB();
    if (!b2TestOverlap(fa->GetAABB(ia), fb->GetAABB(ib))) continue;
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!Physics::LayersCollide(a->filteredLayer_, b->filteredLayer_)) continue;
    b2Manifold manifold;
    c->Evaluate(&manifold, ba->GetTransform(), bb->GetTransform());
    if (manifold.pointCount == 0) continue;
    b2WorldManifold points;
    points.Initialize(&manifold, ba->GetTransform(), fa->GetShape()->m_radius, bb->GetTransform(),
                      fb->GetShape()->m_radius);
    RecordContactBegin(*fa, *fb, manifold.pointCount, points);
    begunEarly_.push_back({a, b, a->generation_, b->generation_});
  }
}

void PhysicsWorld::RecordTriggerMeetings(float dt) {
  meetings_.clear();
  triggers_->Run(dt, moving_, woken_, solidLayers_, meetings_);
  for (const TriggerPass::Meeting& m : meetings_) {
    Event e{};
    e.kind = m.enter ? EventKind::TriggerEnter : EventKind::TriggerExit;
    e.a = m.a;
    e.b = m.b;
    e.generationA = m.a->generation_;
    e.generationB = m.b->generation_;
    events_.push_back(e);
  }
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
