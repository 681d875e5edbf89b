#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class b2Body;
class b2Fixture;

namespace platform {

class PhysicsWorld;
class Rigidbody;

// A shape in the physics plane. A collider belongs to the nearest enabled Rigidbody
// on its object or above it and moves with that body; without one it is static,
// standing where its transform puts it. It follows its transform each step, so
// re-parenting it under another body makes it part of that body.
//
// Enabling creates its shape in the world; disabling or deactivating removes it
// silently: nobody gets a trigger exit, and enabling it again inside a trigger gives
// a fresh enter. A solid shape is a Box2D fixture (on its body, or on a static body of
// its own); a trigger is a volume of the physics layer's trigger pass.
//
// While in the world it follows its transform, so that a step looks only at the
// colliders whose transforms changed since the last one.
class Collider : public Component, private TransformFollower {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool value);
  // Offset of the shape in the object's own (scaled) frame.
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& value);
  float friction() const { return friction_; }
  void setFriction(float value);
  float bounciness() const { return bounciness_; }
  void setBounciness(float value);

  // The body this collider moves with; null for a static collider.
  Rigidbody* attachedRigidbody() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape in the collider's own frame, with the object's world scale applied to
  // sizes (not to `center`, which the transform scales).
  struct Geometry {
    bool isBox = false;
    glm::vec3 center{0.0f};
    float radius = 0.0f;
    glm::vec2 halfExtents{0.0f};  // box half sizes along x and z
    float halfHeight = 0.0f;      // vertical half size, for straight-down queries
  };
  virtual Geometry ComputeGeometry(const glm::vec3& lossyScale) const = 0;
  // Derived setters call this after a size change.
  void GeometryChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class PhysicsQueries;
  friend class TriggerPass;

  // The shape as the plane sees it, relative to the body that carries it.
  struct PlaneShape {
    bool isBox = false;
    glm::vec2 offset{0.0f};
    float angle = 0.0f;
    float radius = 0.0f;
    glm::vec2 halfExtents{0.0f};
  };

  bool IsLive(std::uint32_t generation) const { return hasShape() && generation_ == generation; }
  bool hasShape() const { return fixture_ != nullptr || triggerProxy_ != -1; }
  Rigidbody* FindBody() const;
  void Attach();
  void Detach();
  // Follows changes of the transform, the owning body or the geometry.
  void Refresh();
  // The shape in a body's frame, or in the world's for a static collider.
  PlaneShape ComputePlaneShape(const Transform& frame) const;
  PlaneShape ComputePlaneShape(const glm::vec3& framePosition, float frameYaw) const;
  void UpdateShapeInPlace(const PlaneShape& shape);
  void VerticalExtent(float& bottom, float& top) const;
  bool worldAlive() const;
  // Its transform changed: the next step refreshes the shape, unless the change is its
  // body's own write-back.
  void OnTransformMoved() override;
  void StopFollowing();

  PhysicsWorld* world_ = nullptr;
  std::uint64_t worldEpoch_ = 0;
  Rigidbody* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;  // a solid's
  int triggerLayer_ = -1;         // a trigger's place in the trigger pass: its tree
  int triggerProxy_ = -1;         // and its node there
  int firstPair_ = -1;            // the trigger pass's pairs this collider is part of
  std::uint64_t queuedPass_ = 0;  // the trigger passes that took it up and that let it look
  std::uint64_t queriedPass_ = 0;
  std::uint64_t keptInLook_ = 0;  // the trigger pass's look that kept its pair with the looker untested
  // A solid's entry in the trigger pass's list of solids that moved, and the era it is of.
  std::uint64_t movedEra_ = static_cast<std::uint64_t>(-1);
  std::size_t movedEntry_ = 0;
  int aroundSlot_ = -1;  // a trigger's record of the solids around it in the trigger pass
  float lookedFrom_[4] = {};    // where it stood when it last looked: position, sine, cosine
  bool changePending_ = false;  // waits for the next trigger pass
  PlaneShape shape_{};
  std::uint64_t ownersSeen_ = 0;  // the hierarchy and body versions FindBody last answered for
  std::uint32_t generation_ = 0;  // rises whenever the shape leaves the world
  int filteredLayer_ = 0;
  bool following_ = false;       // a follower of its transform
  bool transformMoved_ = false;  // on the world's list of colliders to refresh
  std::size_t worldIndex_ = static_cast<std::size_t>(-1);
  glm::vec3 center_{0.0f};
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  bool isTrigger_ = false;
};

}  // namespace platform
