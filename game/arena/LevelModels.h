#pragma once

#include <memory>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Prefab.h"

namespace Quillon {

// The creature models characters wear, one per level. A model carries the body's
// capsule collider and the animator; the character's physics body sits two levels
// above it (character root → body → model), which is how contacts find their owner.
namespace LevelModels {

// The states every creature plays: "Idle", "Run", "Attack" (sends "DidCompleteAttack"
// as it ends), "Die" and "Victory".
std::shared_ptr<const platform::AnimatorController> Controller();

// The capsule's radius for a level: bigger creatures are bigger targets.
float ColliderRadius(int level);

// A model of the level named `name`; with `withLook` the creature's meshes and shadow
// are built too (not needed without a renderer).
platform::Prefab Make(int level, const std::string& name, bool withLook);

}  // namespace LevelModels

}  // namespace Quillon
