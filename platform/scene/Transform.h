#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

class GameObject;

enum class Space { World, Self };

// Something that keeps its own copy of where a transform stands (the physics' bodies and
// shapes) and is told whenever that may have changed: by the transform's own setters, a
// new parent, or a change of anything above it. A follower only takes note; it must not
// change transforms or followers while it is told.
class TransformFollower {
 public:
  virtual void OnTransformMoved() = 0;

 protected:
  ~TransformFollower() = default;
};

// Position, rotation and scale of an object relative to its parent, and the tree of
// objects. Axes as on the phone engine: x right, y up, z forward; a positive turn
// about y takes forward towards right. Euler angles are degrees, applied z, x, then y.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  // Local values (relative to the parent).
  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World values.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  void setForward(const glm::vec3& direction);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // With worldPositionStays the object keeps its place in the world; otherwise it
  // keeps its local values under the new parent.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // Room for children that will come and go, so that taking them on needs no memory.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by "/".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;  // also true for itself
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Rises with every change of this transform or of one above it, so a cache
  // (physics body, renderer) knows to refresh.
  std::uint64_t changeStamp() const;
  // Rises whenever any transform changes parent, so that what depends on the shape of
  // the hierarchy (which body a collider belongs to) knows to look again.
  static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

  // Followers are told of every change of this transform's world placement or scale, in
  // the order they came; a follower that leaves must Unfollow before it goes.
  void Follow(TransformFollower& follower);
  void Unfollow(TransformFollower& follower);
  // Room for that many followers, made now rather than when the first one comes (an
  // object made ahead of play, whose colliders wake during it).
  void ReserveFollowers(std::size_t count) { followers_.reserve(count); }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkChanged() {
    localStamp_ = ++stampCounter_;
    if (followedBelow_ != 0) NoteMoved();
  }
  // Tells the followers of this transform and of those below it.
  void NoteMoved();
  // Carries the followers of this subtree to, or away from, the transforms above it.
  void CountFollowersAbove(int sign) const;
  bool isPlainOffset() const;  // no rotation and unit scale
  void DetachFromParent();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t localStamp_ = ++stampCounter_;
  std::vector<TransformFollower*> followers_;
  std::uint32_t followedBelow_ = 0;  // followers of this transform and of every one below it
  static inline std::uint64_t stampCounter_ = 0;
  static inline std::uint64_t hierarchyVersion_ = 0;
  // World values as last computed, valid while the chain's change stamp is the same.
  mutable glm::vec3 worldPosition_{0.0f};
  mutable std::uint64_t worldPositionStamp_ = 0;
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable std::uint64_t worldRotationStamp_ = 0;
};

// Quaternion helpers with the engine's conventions.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // degrees, each in [0, 360)

}  // namespace platform
