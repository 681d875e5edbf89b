#pragma once

#include "game/arena/ArenaTypes.h"
#include "game/config/CollectibleData.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace platform

namespace Quillon {

class CollectibleManager;
class GridCell;

// A creature to eat: idles in its cell, flees from a character that comes near and
// dies when eaten or left outside the ring. Its visual body is pooled separately and
// held only while its cell is live.
class Collectible : public platform::Component {
 public:
  CollectibleManager* manager = nullptr;
  CollectibleType type = CollectibleType::None;
  int sector = -1;  // distance band it is indexed under, -1 when none
  GridCell* parentCell = nullptr;
  platform::GameObject* body = nullptr;
  platform::Animator* animator = nullptr;
  platform::Rigidbody* rigidBody = nullptr;
  platform::Transform* chaser = nullptr;

  CharacterState state() const { return state_; }
  void setState(CharacterState value);
  // Two idle clips so that a crowd does not look cloned.
  static const char* idleState();

  void Escape(platform::Transform* from);
  void AddBody();
  void RemoveBody();
  void Stop();
  void CheckGridCell();
  void PlayAnimation(const char* stateName, float delay);

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  CharacterState state_ = CharacterState::Idle;
};

}  // namespace Quillon
