#pragma once

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

class GameObject;
class Scene;
class Transform;
class Component;

// A template: a named recipe that builds an object and its children. Instantiate
// makes a fresh copy; the copy's components wake together once it is complete, as
// a scene's do.
class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Prefab() = default;
  Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(builder_); }

  // The copy is named "<name>(Clone)", as the engine names copies.
  GameObject& Instantiate(Transform* parent = nullptr) const;
  GameObject& Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) const;
  GameObject& InstantiateIn(Scene& scene, Transform* parent = nullptr) const;

 private:
  std::string name_;
  Builder builder_;
};

// Destroy at the end of the frame (the next one, when called between frames).
void Destroy(GameObject& object);
void Destroy(Component& component);
inline void Destroy(GameObject* object) {
  if (object) Destroy(*object);
}

}  // namespace platform
