#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/LocatedModule.h"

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
// Box2D makes contacts only where a dynamic body takes part; trigger meetings of a
// kinematic body with static or kinematic colliders come from an overlap pass of our
// own after each step, under the same rules.
class PhysicsWorld final : public LocatedModule<PhysicsWorld> {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void AfterFixedUpdate() override;
  void OnSceneUnloading() override;

  void Simulate(float dt);
  void SyncTransforms();

  b2World& world() { return *world_; }
  // The one static body every collider without a Rigidbody hangs on, at the origin;
  // its shapes are placed in world coordinates.
  b2Body& StaticBody();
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
  struct KinematicPair {
    Collider* a;
    Collider* b;
    std::uint32_t generationA;
    std::uint32_t generationB;
    bool seen;
  };

  static void ReportMissing();
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ForgetPairs(const Collider& collider);
  // Box2D leaves resting bodies asleep when a static shape appears on them.
  void WakeBodiesTouching(b2Fixture& fixture);
  void RefilterLayers(std::uint32_t layers);

  void OnBeginContact(b2Contact& contact);
  void OnEndContact(b2Contact& contact);
  // Bodies that can move in the coming step: awake, enabled and ours. Kinematic ones,
  // asleep or not, go to `kinematic`. Answers a mark of the awake set.
  std::uint64_t CollectMovingBodies(std::vector<Rigidbody*>& moving, std::vector<Rigidbody*>& kinematic);
  // Bodies awake after the step that were not awake before it. Answers a mark of the
  // awake set, alike with the one above.
  std::uint64_t CollectWokenBodies(std::vector<Rigidbody*>& woken);
  void UpdateKinematicOverlaps();
  void NoteKinematicOverlap(Collider& a, Collider& b);
  void Deliver();
  void DeliverSide(const Event& event, bool sideA);
  void DeliverTo(GameObject& object, EventKind kind, Collider& other, const Collision& collision);

  std::unique_ptr<b2World> world_;
  b2Body* staticBody_ = nullptr;
  std::unique_ptr<ContactRecorder> recorder_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Event> events_;
  std::vector<KinematicPair> kinematicPairs_;
  std::vector<Component*> receivers_;
  std::vector<b2Fixture*> fixtureScratch_;
  std::vector<b2Fixture*> queryScratch_;
  std::vector<Rigidbody*> moving_;
  std::vector<Rigidbody*> kinematic_;
  std::vector<Rigidbody*> woken_;
  std::uint64_t awakeAfterStep_ = 0;
  std::uint64_t solidTouchChanges_ = 0;  // solid pairs that began or ended touching
  std::uint64_t stepCount_ = 0;
  bool forcesApplied_ = false;  // a force or torque waits for the next step
  std::uint64_t epoch_;
  bool stepping_ = false;

  static inline std::uint64_t epochCounter_ = 0;
};

}  // namespace platform
