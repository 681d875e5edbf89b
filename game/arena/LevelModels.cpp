/*
 * Builds the prefab for a level's model, with its collider, animator and optional look. The models
 * share one controller, and the creature's size sets both the collider and the shadow, so they
 * grow together.
 */
#include "game/arena/LevelModels.h"

#include "game/arena/CreatureModel.h"
#include "game/arena/FieldLayers.h"
#include "platform/anim/AnimationEventSender.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/scene/GameObject.h"

namespace Quillon::LevelModels {

std::shared_ptr<const platform::AnimatorController> Controller() {
  // Built on the first call and then shared by every model, so it is handed out as const.
  static const std::shared_ptr<const platform::AnimatorController> controller = [] {
    auto made = std::make_shared<platform::AnimatorController>();
    made->AddState({"Idle", 1.2f, true});
    made->AddState({"Run", 0.6f, true});
    // The event sits at 0.95 of the clip, about 0.43 s into its 0.45 s, just before the end.
    made->AddState(platform::AnimationClip("Attack", 0.45f, false).WithEvent(0.95f, "DidCompleteAttack"));
    made->AddState({"Die", 0.5f, false});
    made->AddState({"Victory", 0.8f, true});
    made->SetDefaultState("Idle");
    return made;
  }();
  return controller;
}

float ColliderRadius(int level) { return 0.62f * CreatureLooks::Variant(level).size; }

platform::Prefab Make(int level, const std::string& name, bool withLook) {
  return platform::Prefab(name, [level, withLook](platform::GameObject& root) {
    root.setLayer(FieldLayers::Character());
    auto& capsule = root.AddComponent<platform::CapsuleCollider>();
    capsule.setRadius(ColliderRadius(level));
    capsule.setHeight(2 * ColliderRadius(level));
    root.AddComponent<platform::Animator>().setRuntimeAnimatorController(Controller());
    // The character that wears the model answers its animation events.
    root.AddComponent<platform::AnimationEventSender>();
    // A model without a look still has its collider, animator and event sender, so contacts and
    // attack events do not depend on rendering.
    if (!withLook) return;
    const CreatureLook look = CreatureLooks::Variant(level);
    root.AddComponent<CreatureModel>(look);
    root.AddComponent<platform::BlobShadow>(0.78f * look.size);
  });
}

}  // namespace Quillon::LevelModels
