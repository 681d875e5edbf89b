/*
 * Builds models as trees of child objects and supplies two inputs for their motion, an offset per
 * seed and the animator's clock. Part and Group both return the new child's transform, so a
 * Group's result can serve as the parent of further Parts.
 */
#include "game/arena/ModelParts.h"

#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Quillon::ModelParts {

using namespace platform;

Transform& Part(Transform& parent, const char* name, const MeshPtr& mesh, const Color& color, glm::vec3 position,
                glm::vec3 scale, glm::vec3 euler, float gloss) {
  GameObject& go = parent.gameObject().scene().CreateObject(name, &parent);
  go.setLayer(parent.gameObject().layer());
  go.transform().setLocalPosition(position);
  go.transform().setLocalScale(scale);
  if (euler != glm::vec3(0)) go.transform().setLocalEulerAngles(euler);
  go.AddComponent<MeshRenderer>(mesh, SharedColorMaterial(color, gloss));
  return go.transform();
}

Transform& Group(Transform& parent, const char* name, glm::vec3 position) {
  GameObject& go = parent.gameObject().scene().CreateObject(name, &parent);
  go.setLayer(parent.gameObject().layer());
  go.transform().setLocalPosition(position);
  return go.transform();
}

float Hash01(int seed) {
  // Unsigned arithmetic lets negative seeds and the overflowing products wrap in a defined way;
  // seed 0 stays 0 through every step.
  std::uint32_t x = static_cast<std::uint32_t>(seed) * 2654435761u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  return static_cast<float>(x & 0xffff) / 65535.0f;
}

bool PoseFromAnimator(const Component& model, std::string& state, float& time) {
  const Animator* animator = model.GetComponent<Animator>();
  if (!animator || !animator->enabled()) return false;
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  // On any failure state and time keep the caller's values.
  if (info.length() <= 0) return false;
  if (state != info.name()) state = info.name();
  // At normalised time 0.25 a state 2 seconds long gives 0.5.
  time = info.normalizedTime() * info.length();
  return true;
}

}  // namespace Quillon::ModelParts
