#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/routine/RoutineHandle.h"
#include "platform/scene/Object.h"

namespace platform {

class GameObject;
class Transform;
class Routine;
class Collider;
struct Collision;

// A behaviour attached to a GameObject. The frame loop calls the lifecycle hooks a
// subclass overrides (hooks must be public so the scene can see which ones are).
//
// Order: Awake once when the object is first active, OnEnable/OnDisable as it
// becomes active and enabled or stops being so, Start once before the first frame it
// takes part in, then per frame FixedUpdate (per fixed step), Update and LateUpdate.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines run on the frame loop and belong to this component: deactivating its
  // object or destroying it stops them. Starting one runs its body at once, up to
  // its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics messages, delivered after the physics step that produced them.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Which per-frame hooks a component type overrides; the scene lists it only for those.
  enum Hook : std::uint32_t {
    kFixedUpdate = 1u << 0,
    kUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
    kApplicationEvents = 1u << 3,
  };
  template <class T>
  static constexpr std::uint32_t HooksOf();

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;
  friend class UpdateList;

  GameObject* gameObject_ = nullptr;
  std::uint32_t hooks_ = 0;
  int routineCount_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool awakeDeferred_ = false;  // created inside a scene build; woken when it ends
  bool enableDelivered_ = false;  // OnEnable ran and no OnDisable since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool destroyed_ = false;
  std::uint32_t listIndex_[3] = {};  // its places in the scene's lists of per-frame hooks
};

template <class T>
constexpr std::uint32_t Component::HooksOf() {
  static_assert(std::is_base_of_v<Component, T>);
  std::uint32_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) hooks |= kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) hooks |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) hooks |= kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), decltype(&Component::OnApplicationFocus)> ||
                !std::is_same_v<decltype(&T::OnApplicationPause), decltype(&Component::OnApplicationPause)> ||
                !std::is_same_v<decltype(&T::OnApplicationQuit), decltype(&Component::OnApplicationQuit)>)
    hooks |= kApplicationEvents;
  return hooks;
}

}  // namespace platform
