#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <box2d/b2_collision.h>

#include "platform/core/LocatedModule.h"
#include "platform/physics/TriggerPass.h"

class b2Body;
class b2World;
class b2Contact;
class b2Fixture;

namespace platform {

class Collider;
class Collision;
class Component;
class ContactRecorder;
class GameObject;
class Rigidbody;
class Transform;

// A shape a query found, with where it stands.
struct PlacedShape {
  Collider* collider;
  const b2Shape* shape;
  b2Transform at;
};

// The engine module that owns the Box2D world of the ground plane. After the fixed
// updates of each fixed step it takes up transforms moved by game code, steps the
// world, writes bodies back to their transforms and then delivers the step's
// messages: trigger enters and exits and contact begins, each to the components of
// the collider's object and of its body's object.
//
// Delivery rules: a message reaches nobody once either collider of the pair has left
// the world since the step (disabled, deactivated, moved to another body), and an
// object deactivated meanwhile gets nothing. Colliders leaving the world never cause
// a trigger exit.
//
// Box2D's world holds the solid shapes only; triggers are the trigger pass's, which
// finds their enters and exits after each step. A contact's begin is Box2D's report,
// brought forward to the step that made the shapes touch.
class PhysicsWorld final : public LocatedModule<PhysicsWorld> {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void AfterFixedUpdate() override;
  void OnSceneUnloading() override;

  void Simulate(float dt);
  void SyncTransforms();
  // A body of ours entered or left Box2D's world: the list of those that can move is
  // gathered anew.
  void BodiesChanged() { ++bodiesVersion_; }

  b2World& world() { return *world_; }
  TriggerPass& triggers() { return *triggers_; }
  std::uint64_t epoch() const { return epoch_; }
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class ContactRecorder;
  friend class Physics;
  friend class PhysicsQueries;

  enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    std::uint32_t generationA;
    std::uint32_t generationB;
    int pointCount = 0;
    glm::vec2 normal{0.0f};  // from a towards b
    glm::vec2 points[2]{};
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
  };
  // A contact reported by the pass after a step, whose begin Box2D reports in the next.
  struct BegunEarly {
    Collider* a;
    Collider* b;
    std::uint32_t generationA;
    std::uint32_t generationB;
  };

  // A body that meets nothing in a step moves as Box2D would move it alone, and is
  // integrated here instead: each island Box2D solves reads the clock several times.
  struct FreeMotion {
    Rigidbody* body;
    b2Vec2 center;
    float angle;
    b2Vec2 velocity;
    float angularVelocity;
  };

  static void ReportMissing();
  // The broad-phase box of a fixture's child, as Box2D's tree holds it.
  const b2AABB& TreeBoxOf(const b2Fixture& fixture, int child) const;
  // The body's (or fixture's) proxies were put or touched outside a step: Box2D pairs
  // them with what their boxes overlap only when the next step starts, and the bodies
  // so paired do not move alone in it.
  void NotePairsPending(b2Body& body);
  void NotePairsPending(b2Fixture& fixture);
  // Whether `body` meets nothing in a step of `dt`; if so, its motion through the step.
  bool MovesAlone(Rigidbody& body, float dt, FreeMotion& motion) const;
  void TakeOutFreeBodies(float dt);
  void PutBackFreeBodies();
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // Box2D leaves resting bodies asleep when a static shape appears on them.
  void WakeBodiesTouching(b2Fixture& fixture);
  void RefilterLayers(std::uint32_t layers);
  // A solid shape of `layer` came (+1) or went (-1).
  void CountSolid(int layer, int change);

  void OnBeginContact(b2Contact& contact);
  void RecordContactBegin(b2Fixture& fixtureA, b2Fixture& fixtureB, int pointCount, const b2WorldManifold& points);
  // Contacts that the step brought to touch, which Box2D would notice only at the start
  // of the next one.
  void ReportContactsBegunInStep();
  void RecordTriggerMeetings(float dt);
  // Bodies that can move in the coming step: awake, enabled and ours.
  void CollectMovingBodies(std::vector<Rigidbody*>& moving);
  // Bodies awake after the step that were not awake before it: found through the
  // contacts of those that were, or by a walk over every body.
  void CollectWokenBodies(std::vector<Rigidbody*>& woken, bool everyBody);
  void NoteWokenNeighbours(b2Body& from, std::vector<Rigidbody*>& woken);
  const std::vector<b2Body*>& NonStaticBodies();
  void Deliver();
  void DeliverSide(const Event& event, bool sideA);
  void DeliverTo(GameObject& object, EventKind kind, Collider& other, const Collision& collision);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRecorder> recorder_;
  std::unique_ptr<TriggerPass> triggers_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Event> events_;
  std::vector<BegunEarly> begunEarly_;
  std::vector<Component*> receivers_;
  std::vector<b2Fixture*> fixtureScratch_;
  std::vector<PlacedShape> queryScratch_;
  std::vector<Rigidbody*> moving_;
  std::vector<Rigidbody*> woken_;
  std::vector<TriggerPass::Meeting> meetings_;
  std::vector<FreeMotion> alone_;
  std::vector<b2AABB> boxScratch_;  // boxes of proxies Box2D pairs at the start of the next step
  std::uint32_t solidLayers_ = 0;  // the layers that have solid shapes
  int solidCounts_[32] = {};       // solid shapes per layer
  // Bodies and colliders whose transforms changed since the last sync, as they were told;
  // the sync takes them in the order of the lists of all bodies and colliders.
  std::vector<Rigidbody*> movedBodies_;
  std::vector<Collider*> movedColliders_;
  std::vector<Rigidbody*> movedBodiesScratch_;
  std::vector<Collider*> movedCollidersScratch_;
  std::uint64_t layersSeen_ = static_cast<std::uint64_t>(-1);  // the object layer version the last sync saw
  // Box2D's bodies that are not static, in the order of its list; static shapes each
  // have a body of their own and would otherwise be passed over twice a step.
  std::vector<b2Body*> nonStatic_;
  std::uint64_t bodiesVersion_ = 0;
  std::uint64_t nonStaticVersion_ = static_cast<std::uint64_t>(-1);
  int nonStaticBodyCount_ = -1;
  std::uint64_t stepCount_ = 0;
  bool forcesApplied_ = false;  // a force or torque waits for the next step
  bool pairsTouched_ = true;    // proxies were put or touched since the last step
  std::uint64_t epoch_;
  bool stepping_ = false;

  static inline std::uint64_t epochCounter_ = 0;
};

}  // namespace platform
