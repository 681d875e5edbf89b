#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;

// A node of the scene: name, tag, layer, active flag, transform and components.
// Objects are made by a Scene (CreateObject, or a Prefab's Instantiate) and owned by it.
class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  // A new object on the running engine's scene.
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  // The first active object of that name on the running scene, depth-first from the roots.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Rises whenever any object's layer changes, so that what filters by layer (the
  // physics) looks at layers again only when one moved.
  static std::uint64_t layerVersion() { return layerVersion_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  bool isDestroyQueued() const { return destroyQueued_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // This object and those below it, depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object and those above it.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  void OnParentChanged();
  Component& Attach(std::unique_ptr<Component> component, std::uint32_t hooks);

  Scene* scene_;
  std::string name_;
  std::string tag_{kUntagged};
  int layer_ = LayerMask::kDefault;
  static inline std::uint64_t layerVersion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  bool released_ = false;  // taken out of the scene, deleted at the end of the flush
  std::size_t sceneIndex_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  Attach(std::move(component), Component::HooksOf<T>());
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_.children())
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    if (!includeInactive && !go.activeInHierarchy()) continue;
    if (T* found = go.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace platform
