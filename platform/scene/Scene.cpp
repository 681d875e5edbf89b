/*
 * Owns a scene's objects and takes their components from attachment through waking, starting and
 * per-frame hooks to destruction. A new component joins the lists its hooks ask for, wakes at once
 * if its object is active or when the open build closes, and then waits in pendingStart_ for
 * RunPendingStarts. Destroy only queues; FlushDestroyed runs the callbacks, moves the dead to the
 * graveyards, compacts the lists and frees memory last. Callbacks can re-enter the scene, so flags
 * are set before calls and queues are swapped out before they are walked.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <utility>

#include "platform/routine/RoutineScheduler.h"

namespace platform {

Scene::Scene(std::string name, RoutineScheduler& routines) : name_(std::move(name)), routines_(routines) {}

// Runs the remaining OnDisable and OnDestroy calls while the members still exist. The scheduler
// must outlive the scene, as this stops routines through it.
Scene::~Scene() { Clear(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  object.sceneIndex_ = objects_.size() - 1;
  if (parent) {
    object.transform_.parent_ = parent;
    ++Transform::hierarchyVersion_;
    parent->children_.push_back(&object.transform_);
    // Written directly, without SetActiveInHierarchy: the object has no components or children
    // yet, so there is nothing to notify.
    object.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    roots_.push_back(&object.transform_);
  }
  return object;
}

namespace {
GameObject* FindDepthFirst(Transform& t, std::string_view name, bool byTag) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return nullptr;
  if ((byTag ? go.tag() : go.name()) == name) return &go;
  for (Transform* child : t.children())
    if (GameObject* found = FindDepthFirst(*child, name, byTag)) return found;
  return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const {
  for (Transform* root : roots_)
    if (GameObject* found = FindDepthFirst(*root, name, false)) return found;
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (Transform* root : roots_)
    if (GameObject* found = FindDepthFirst(*root, tag, true)) return found;
  return nullptr;
}

// ---- components and activation ----

void Scene::OnComponentAttached(Component& c) {
  if (c.hooks_ & Component::kFixedUpdate) fixedUpdateList_.Add(c);
  if (c.hooks_ & Component::kUpdate) updateList_.Add(c);
  if (c.hooks_ & Component::kLateUpdate) lateUpdateList_.Add(c);
  if (c.hooks_ & Component::kApplicationEvents) applicationList_.push_back(&c);
  // Deferred even when the object is active, because the builder may still deactivate it; EndBuild
  // looks at the flag again.
  if (isBuilding()) {
    c.awakeDeferred_ = true;
    pendingAwake_.push_back(&c);
    return;
  }
  if (c.gameObject_->activeInHierarchy_) ActivateComponent(c);
}

void Scene::ActivateComponent(Component& c) {
  // The deferred flag also keeps a SetActive made during a build from waking the component early.
  if (c.destroyed_ || c.awakeDeferred_) return;
  GameObject& go = *c.gameObject_;
  if (!c.awoken_) {
    // Set before the call, so that an activation triggered from inside Awake does not run Awake
    // again.
    c.awoken_ = true;
    c.Awake();
  }
  // Tested after Awake, which may have disabled the component or deactivated its object. If Awake
  // switched the object off and on, the nested call already delivered OnEnable and this one skips
  // it.
  if (c.enabled_ && !c.enableDelivered_ && go.activeInHierarchy_ && !c.destroyed_) {
    c.enableDelivered_ = true;
    c.OnEnable();
    QueueStart(c);
  }
}

void Scene::DeactivateComponent(Component& c) {
  // A component that never received OnEnable gets no OnDisable either.
  if (c.enableDelivered_) {
    c.enableDelivered_ = false;
    c.OnDisable();
  }
}

void Scene::QueueStart(Component& c) {
  // started_ is not cleared on disabling, so a component enabled again gets OnEnable but no second
  // Start.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(&c);
}

void Scene::MayRun(Component& c) {
  if (c.hooks_ & Component::kFixedUpdate) fixedUpdateList_.MayRun(c);
  if (c.hooks_ & Component::kUpdate) updateList_.MayRun(c);
  if (c.hooks_ & Component::kLateUpdate) lateUpdateList_.MayRun(c);
}

void Scene::SetComponentEnabled(Component& c, bool value) {
  if (c.enabled_ == value) return;
  c.enabled_ = value;
  if (value) MayRun(c);
  // Before waking, only the flag is stored; ActivateComponent reads it when the object becomes
  // active or the build ends.
  if (!c.awoken_ || c.awakeDeferred_ || !c.gameObject_->activeInHierarchy_) return;
  if (value) {
    ActivateComponent(c);
  } else {
    DeactivateComponent(c);
  }
}

void Scene::SetActiveInHierarchy(GameObject& go, bool active) {
  if (go.activeInHierarchy_ == active) return;
  go.activeInHierarchy_ = active;
  if (active)
    for (const auto& c : go.components_) MayRun(*c);
  // Callbacks may add components or children, or flip this object again: walk by
  // index and stop as soon as the object no longer has the state being spread.
  auto& components = go.components_;
  for (std::size_t i = 0; i < components.size() && go.activeInHierarchy_ == active; ++i) {
    Component& c = *components[i];
    if (active) {
      ActivateComponent(c);
    } else {
      DeactivateComponent(c);
      routines_.StopAll(c);
    }
  }
  auto& children = go.transform_.children_;
  for (std::size_t i = 0; i < children.size() && go.activeInHierarchy_ == active; ++i) {
    GameObject& child = children[i]->gameObject();
    // A child switched off by its own flag is inactive whatever its parent does, so its branch
    // needs no change.
    if (child.activeSelf_) SetActiveInHierarchy(child, active);
  }
}

void Scene::EndBuild() {
  // With a prefab instantiated inside another's builder, the inner call takes the depth from 2 to
  // 1 and returns; the outer one reaches 0 and wakes both. A call with no build open does nothing.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  std::vector<Component*> woken;
  woken.swap(pendingAwake_);
  // All flags drop before the first Awake, so an Awake that activates another object of the same
  // build can wake its components right away.
  for (Component* c : woken) c->awakeDeferred_ = false;
  for (Component* c : woken)
    if (!c->destroyed_ && c->gameObject_->activeInHierarchy_) ActivateComponent(*c);
}

// ---- frame phases ----

void Scene::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    // The queue takes over the last batch's memory, and starts may add to it meanwhile.
    std::vector<Component*> starting = std::move(spareStartList_);
    starting.clear();
    starting.swap(pendingStart_);
    for (Component* c : starting) {
      // Cleared before the checks, so a component skipped here for being inactive can be queued
      // again by its next OnEnable.
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      MayRun(*c);
      c->Start();
    }
    starting.clear();
    spareStartList_ = std::move(starting);
  }
}

void Scene::RunFixedUpdate() {
  fixedUpdateList_.Run([](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
  updateList_.Run([](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
  lateUpdateList_.Run([](Component& c) { c.LateUpdate(); });
}

namespace {
bool ReceivesApplicationEvents(const Component& c) { return c.isActiveAndEnabled(); }
}  // namespace

void Scene::BroadcastFocus(bool hasFocus) {
  // Walked by index because a handler may attach components and grow the list.
  for (std::size_t i = 0; i < applicationList_.size(); ++i) {
    Component* c = applicationList_[i];
    if (!c->destroyed_ && c->awoken_ && ReceivesApplicationEvents(*c)) c->OnApplicationFocus(hasFocus);
  }
}

void Scene::BroadcastPause(bool paused) {
  for (std::size_t i = 0; i < applicationList_.size(); ++i) {
    Component* c = applicationList_[i];
    if (!c->destroyed_ && c->awoken_ && ReceivesApplicationEvents(*c)) c->OnApplicationPause(paused);
  }
}

void Scene::BroadcastQuit() {
  for (std::size_t i = 0; i < applicationList_.size(); ++i) {
    Component* c = applicationList_[i];
    // Unlike focus and pause, quitting also reaches components that are disabled or inactive, as
    // long as they have woken.
    if (!c->destroyed_ && c->awoken_) c->OnApplicationQuit();
  }
}

// ---- destruction ----

void Scene::Destroy(GameObject& object) {
  if (object.destroyQueued_ || object.released_) return;
  object.destroyQueued_ = true;
  destroyObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyQueued_ || component.destroyed_) return;
  component.destroyQueued_ = true;
  destroyComponents_.push_back(&component);
}

void Scene::DestroyNow(GameObject& go) {
  if (go.released_) return;
  // While this is above zero, a FlushDestroyed called from a callback returns at once and cannot
  // free what is being walked here.
  ++destroyDepth_;
  if (go.activeInHierarchy_) SetActiveInHierarchy(go, false);
  // OnDestroy for the whole subtree, parents before children.
  std::vector<GameObject*> subtree{&go};
  // The vector is both queue and result: the object, then its children, then their children.
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform_.children_) subtree.push_back(&child->gameObject());
  for (GameObject* object : subtree) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component& c = *object->components_[i];
      if (c.destroyed_) continue;
      routines_.StopAll(c);
      if (c.awoken_) c.OnDestroy();
    }
  }
  go.transform_.DetachFromParent();
  for (GameObject* object : subtree) {
    for (auto& c : object->components_) {
      // OnDestroy may have started new routines, even on a component already handled, so they are
      // stopped again.
      routines_.StopAll(*c);
      c->destroyed_ = true;
    }
    ReleaseObject(*object);
  }
  listsDirty_ = true;
  --destroyDepth_;
}

void Scene::ReleaseObject(GameObject& object) {
  object.released_ = true;
  const std::size_t index = object.sceneIndex_;
  graveyard_.push_back(std::move(objects_[index]));
  if (index != objects_.size() - 1) {
    // The last object fills the gap: with five objects, releasing index 1 moves index 4 there.
    // Removal needs no shifting, but objects_ does not keep creation order.
    objects_[index] = std::move(objects_.back());
    objects_[index]->sceneIndex_ = index;
  }
  objects_.pop_back();
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  ++destroyDepth_;
  DeactivateComponent(c);
  routines_.StopAll(c);
  if (c.awoken_) c.OnDestroy();
  routines_.StopAll(c);
  c.destroyed_ = true;
  listsDirty_ = true;
  --destroyDepth_;
  auto& list = c.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == &c; });
  if (it == list.end()) return;
  // Taken out before the erase, which would otherwise delete the component while the lists still
  // point to it.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  componentGraveyard_.push_back(std::move(owned));
}

void Scene::FlushDestroyed() {
  if (destroyDepth_ > 0) return;  // the outer flush finishes the work
  ++destroyDepth_;
  // OnDestroy may destroy more; keep going until nothing is waiting.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<GameObject*> objects;
    objects.swap(destroyObjects_);
    // An entry may have gone with its parent earlier in the batch; graveyard_ still holds its
    // memory, so released_ can be read.
    for (GameObject* go : objects)
      if (!go->released_) DestroyNow(*go);
    std::vector<Component*> components;
    components.swap(destroyComponents_);
    for (Component* c : components)
      if (!c->destroyed_) DestroyComponentNow(*c);
  }
  // Compacting reads destroyed_ through the listed pointers, so it has to come before the
  // graveyards are emptied.
  if (listsDirty_) CompactLists();
  componentGraveyard_.clear();
  graveyard_.clear();
  --destroyDepth_;
}

void Scene::CompactLists() {
  auto dead = [](Component* c) { return c->destroyed_; };
  fixedUpdateList_.Compact();
  updateList_.Compact();
  lateUpdateList_.Compact();
  std::erase_if(applicationList_, dead);
  std::erase_if(pendingAwake_, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(destroyComponents_, dead);
  listsDirty_ = false;
}

void Scene::Clear() {
  ++destroyDepth_;
  while (!roots_.empty()) {
    // The front is read afresh each round, so roots created by an OnDestroy are destroyed too.
    Transform* root = roots_.front();
    GameObject& go = root->gameObject();
    go.destroyQueued_ = true;
    DestroyNow(go);
  }
  destroyObjects_.clear();
  destroyComponents_.clear();
  if (listsDirty_) CompactLists();
  componentGraveyard_.clear();
  graveyard_.clear();
  pendingAwake_.clear();
  pendingStart_.clear();
  // Drops any build still open; its later EndBuild then finds zero and returns.
  buildDepth_ = 0;
  --destroyDepth_;
}

}  // namespace platform
