#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/UpdateList.h"

namespace platform {

class RoutineScheduler;

// The tree of objects of one loaded scene and the lifecycle of their components.
// The FrameLoop owns the scene and calls the per-frame phases in order.
class Scene {
 public:
  Scene(std::string name, RoutineScheduler& routines);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<Transform*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  // Lookups. Find sees active objects only, like the engine's; the others take a
  // flag for inactive ones.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

  // Takes effect at the end of the frame (the next one, when called between frames).
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // While a build is open (scene load, Instantiate) new components wait; when the
  // outermost build closes they wake (Awake, OnEnable) in the order they were made.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool isBuilding() const { return buildDepth_ > 0; }
  // Objects are being destroyed (one at the end of a frame, or all of them on unload).
  bool isDestroying() const { return destroyDepth_ > 0; }

  // Frame phases, called by the FrameLoop.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastFocus(bool hasFocus);
  void BroadcastPause(bool paused);
  void BroadcastQuit();
  void FlushDestroyed();

  // Destroys every object now (scene unload).
  void Clear();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  std::vector<Transform*>& rootsMutable() { return roots_; }
  void OnComponentAttached(Component& component);
  void SetActiveInHierarchy(GameObject& object, bool active);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  void QueueStart(Component& component);
  void SetComponentEnabled(Component& component, bool value);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void ReleaseObject(GameObject& object);
  void CompactLists();
  // A component may have become runnable: the lists of its hooks take it up.
  void MayRun(Component& component);
  template <class Fn>
  void ForEachComponent(Fn&& fn) const;

  std::string name_;
  RoutineScheduler& routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  UpdateList fixedUpdateList_{0};
  UpdateList updateList_{1};
  UpdateList lateUpdateList_{2};
  std::vector<Component*> applicationList_;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> spareStartList_;  // the last batch's list, kept for its capacity
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  int buildDepth_ = 0;
  int destroyDepth_ = 0;  // inside a destruction, further destroys queue up
  bool listsDirty_ = false;
};

template <class Fn>
void Scene::ForEachComponent(Fn&& fn) const {
  for (const auto& object : objects_)
    for (const auto& c : object->components_)
      if (!c->destroyed_) fn(*c);
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  // Depth-first from the roots, so the answer follows the scene's order.
  for (Transform* root : roots_)
    if (T* found = root->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (Transform* root : roots_) root->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace platform
