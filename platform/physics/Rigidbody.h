#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class b2Body;

namespace platform {

class Collider;
class PhysicsWorld;

// A body simulated in the ground plane: it moves in x and z and turns about y; its
// height and tilt are whatever its transform says. The colliders on its object and
// below it are its shape. Each step it takes up its transform when game code moved
// that, and writes its position and heading back after the step.
//
// Deactivating the object takes the body out of the world (no trigger exits); it
// comes back where its transform stands, with its motion, when the object is
// activated again. While the object is inactive only a velocity set on it counts.
//
// While in the world it follows its transform, so that a step takes up only the bodies
// whose transforms game code changed since the last one.
class Rigidbody : public Component, private TransformFollower {
 public:
  ~Rigidbody() override;

  glm::vec3 velocity() const;  // y is always 0
  void setVelocity(const glm::vec3& value);
  glm::vec3 angularVelocity() const;  // radians per second about y; x and z are 0
  void setAngularVelocity(const glm::vec3& value);

  // Where the body is now; may run ahead of the transform until the next step.
  glm::vec3 position() const;
  // Moves the body at once (and its transform after the next step).
  void setPosition(const glm::vec3& value);
  // The heading as a rotation about y.
  glm::quat rotation() const;
  void setRotation(const glm::quat& value);
  // A kinematic body travels there during the next step, pushing what is in the way;
  // any other body moves there at once.
  void MovePosition(const glm::vec3& value);
  // Turns the body to the heading of `value` (only its turn about y counts).
  void MoveRotation(const glm::quat& value);

  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints value);
  // Kinematic bodies move only as told and are not pushed by contacts.
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool value);
  float mass() const { return mass_; }
  void setMass(float value);
  float drag() const { return drag_; }
  void setDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float value);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // A force or impulse at a world point also turns the body.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Rises whenever a body starts or stops taking colliders.
  static std::uint64_t ownershipVersion() { return ownershipVersion_; }

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class TriggerPass;

  b2Body* EnsureBody();
  // The object is inactive and its body out of the world. Nothing is made for it then:
  // a velocity set meanwhile is kept for the activation, and places, moves and forces
  // do nothing, since the body comes back where its transform stands.
  bool dormant() const;
  bool worldAlive() const;
  void AttachCollider(Collider& collider);
  void DetachCollider(Collider& collider);
  void ReleaseColliders();
  void ClaimColliders();
  void FixturesChanged();
  void RefreshMass();
  void TeleportToTransform();
  // Its transform changed: the next step takes it up, unless the change is the body's
  // own write-back.
  void OnTransformMoved() override;
  void StopFollowing();
  void PlacedByHand();
  float TurnRateTowards(float angle, float dt) const;  // radians per second to reach `angle` in dt
  void BeforeStep(float dt);
  void AfterStep();
  void WriteBack();
  bool freezesX() const { return HasFlag(constraints_, RigidbodyConstraints::FreezePositionX); }
  bool freezesZ() const { return HasFlag(constraints_, RigidbodyConstraints::FreezePositionZ); }

  PhysicsWorld* world_ = nullptr;
  std::uint64_t worldEpoch_ = 0;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;
  glm::vec2 writtenPosition_{0.0f};
  float writtenAngle_ = 0.0f;
  glm::vec2 frozenPosition_{0.0f};
  glm::vec2 moveTarget_{0.0f};
  float moveAngle_ = 0.0f;
  glm::vec2 velocityBeforeMove_{0.0f};
  float angularVelocityBeforeMove_ = 0.0f;
  std::size_t worldIndex_ = static_cast<std::size_t>(-1);
  std::uint64_t tendedInStep_ = 0;  // the world's step count when it was last tended to
  std::uint64_t wokenInStep_ = 0;   // and when a step last woke it
  std::uint64_t pairedBeforeStep_ = 0;  // the step at whose start Box2D gives it a new contact
  glm::vec2 keptVelocity_{0.0f};  // the motion of a body taken out with its object
  float keptAngularVelocity_ = 0.0f;
  bool restoreMotion_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool movePending_ = false;
  bool rotatePending_ = false;
  bool needsClaim_ = true;
  bool acceptsColliders_ = true;  // false once switched off or destroyed on a live object
  bool following_ = false;        // a follower of its transform
  bool transformMoved_ = false;   // on the world's list of bodies to take up
  bool writingBack_ = false;      // its step is being written to its transform
  static inline std::uint64_t ownershipVersion_ = 0;
};

}  // namespace platform
