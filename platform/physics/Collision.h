#pragma once

#include <array>

#include <glm/vec3.hpp>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // points away from the other collider, towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact as one side of it sees it: everything is about the other collider.
class Collision {
 public:
  Collider* collider() const { return collider_; }
  // The other collider's object.
  GameObject* gameObject() const { return gameObject_; }
  // The other collider's body, if any.
  Rigidbody* rigidbody() const { return rigidbody_; }
  // The other body's transform, or the other collider's own when it has no body.
  Transform* transform() const { return transform_; }
  // The other's velocity minus this one's, at the moment the contact began.
  const glm::vec3& relativeVelocity() const { return relativeVelocity_; }
  int contactCount() const { return contactCount_; }
  const ContactPoint& GetContact(int index) const { return contacts_[static_cast<std::size_t>(index)]; }

 private:
  friend class PhysicsWorld;
  Collider* collider_ = nullptr;
  GameObject* gameObject_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
  Transform* transform_ = nullptr;
  glm::vec3 relativeVelocity_{0.0f};
  int contactCount_ = 0;
  std::array<ContactPoint, 2> contacts_{};
};

}  // namespace platform
