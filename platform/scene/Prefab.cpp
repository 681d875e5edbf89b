/*
 * Builds copies of a prefab inside an open scene build, which holds back their callbacks until the
 * copy is complete, and passes destruction on to the owning scene.
 */
#include "platform/scene/Prefab.h"

#include "platform/core/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace platform {

GameObject& Prefab::InstantiateIn(Scene& scene, Transform* parent) const {
  scene.BeginBuild();
  GameObject& root = scene.CreateObject(name_ + "(Clone)", parent);
  if (builder_) builder_(root);
  scene.EndBuild();
  return root;
}

GameObject& Prefab::Instantiate(Transform* parent) const { return InstantiateIn(FrameLoop::Current().scene(), parent); }

GameObject& Prefab::Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent) const {
  Scene& scene = FrameLoop::Current().scene();
  scene.BeginBuild();
  GameObject& root = scene.CreateObject(name_ + "(Clone)", parent);
  if (builder_) builder_(root);
  // Placed before the build closes, so that Awake and OnEnable see the final position and
  // rotation, not those the builder left.
  root.transform().SetPositionAndRotation(position, rotation);
  scene.EndBuild();
  return root;
}

void Destroy(GameObject& object) { object.scene().Destroy(object); }

void Destroy(Component& component) { component.gameObject().scene().Destroy(component); }

}  // namespace platform
