/*
 * Turns changes to an object's active flag, parent or components into calls on its scene, which
 * spreads the state and delivers the callbacks.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return FrameLoop::Current().scene().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) { return FrameLoop::Current().scene().Find(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) { return FrameLoop::Current().scene().FindWithTag(tag); }

void GameObject::setLayer(int layer) {
  // An unchanged layer returns before the version rises, so readers of layerVersion are not made
  // to look again for nothing.
  if (layer < 0 || layer >= LayerMask::kLayerCount || layer == layer_) return;
  layer_ = layer;
  ++layerVersion_;
}

void GameObject::SetActive(bool value) {
  if (released_) return;
  activeSelf_ = value;
  const Transform* parent = transform_.parent();
  // The parent's flag already accounts for its own ancestors, so one level is enough; a root
  // counts as having an active parent.
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  scene_->SetActiveInHierarchy(*this, value && parentActive);
}

void GameObject::OnParentChanged() {
  const Transform* parent = transform_.parent();
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  scene_->SetActiveInHierarchy(*this, activeSelf_ && parentActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t hooks) {
  Component& c = *component;
  // Set before the scene is told, because OnComponentAttached reads both fields and may run Awake
  // and OnEnable before it returns.
  c.gameObject_ = this;
  c.hooks_ = hooks;
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(c);
  return c;
}

}  // namespace platform
