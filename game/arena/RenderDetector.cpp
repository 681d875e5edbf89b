#include "game/arena/RenderDetector.h"

#include "game/arena/Character.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Quillon {

void RenderDetector::OnTriggerExit(platform::Collider& other) {
  if (!other.CompareTag("Enemy")) return;
  // The tagged collider is the level's model, which sits under the opponent's body.
  const platform::Transform* body = other.transform().parent();
  const platform::Transform* opponent = body ? body->parent() : nullptr;
  if (!opponent) return;
  Character* character = opponent->gameObject().GetComponent<Character>();
  if (character && character->state() == CharacterState::Run) character->setState(CharacterState::Idle);
}

}  // namespace Quillon
