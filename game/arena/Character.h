#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/arena/ArenaTypes.h"
#include "platform/anim/AnimationEventHandler.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace platform

namespace Quillon {

class Bonus;
class Collectible;

// A creature of the arena, the player's or an opponent's: its level and points, its
// movement state, its active bonus and the reactions both sides share. Player and Enemy
// add steering and fights.
class Character : public platform::AnimationEventHandler {
 public:
  CharacterSide side = CharacterSide::None;
  platform::Transform* body = nullptr;  // the visual root the level's model sits under
  platform::Rigidbody* rigidBody = nullptr;
  platform::Collider* capsuleCollider = nullptr;
  platform::GameObject* upgradeFx = nullptr;
  platform::GameObject* shield = nullptr;  // shown exactly while the shield is active
  std::string nickname;
  Character* chaser = nullptr;  // kept by the chaser's target setter
  bool isLastFive = false;
  float distanceToCenter = 0;  // squared, refreshed by CheckSafeArea
  platform::GameObject* character = nullptr;  // the current level's model
  platform::Animator* animator = nullptr;
  glm::vec3 velocity{0.0f};
  glm::vec3 desiredMoveDirection{0.0f};
  glm::vec3 targetPos{0.0f};
  float chaseVelocityMultiplier = 1;
  float bonusRate = 0;  // remaining share of the active bonus
  float speedMultiplier = 1;
  float bonusStartTime = 0;
  float bonusDuration = 0;

  virtual Character* target() const { return target_; }
  // Clearing the target frees the old one's chaser; switching straight to another
  // target leaves it as it was.
  virtual void setTarget(Character* value);
  virtual int collectedCount() const { return collectedCount_; }
  // Reaching the level's target point raises the level and drops what is left over.
  virtual void setCollectedCount(int value);
  virtual glm::vec3 targetDir() const { return targetDir_; }
  virtual void setTargetDir(const glm::vec3& value) { targetDir_ = value; }
  virtual void setIsFrozen(bool value);

  int level() const { return level_; }
  void setLevel(int value);
  BonusType activeBonus() const { return activeBonus_; }
  void setActiveBonus(BonusType value);
  CharacterState state() const { return state_; }
  void setState(CharacterState value);
  bool isAttackable() const { return state_ == CharacterState::Idle || state_ == CharacterState::Run; }

  void Update() override;
  // Eating collectibles and pieces, bumping into obstacles and picking up bonuses; the
  // sides differ in what they report.
  void OnCollisionEnter(const platform::Collision& collision) override;
  // Collectibles flee from a character that comes near and settle once it has gone.
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  virtual platform::Routine StartAttack();
  virtual void SetTarget(const glm::vec3& /*pos*/) {}
  virtual void Divert(const glm::vec3& from, bool isDelayed);
  virtual platform::Routine DelayedDivert(glm::vec3 from);
  virtual void Stop();
  virtual void CheckSafeArea();

  void PlayAnimation(CharacterState state);
  void PlayAnimation(const char* stateName);
  platform::Routine PlayAnimation(CharacterState state, float delay);
  void DidGetEliminated(const std::string& eliminator, EliminationType type);
  void PoolCharacter();
  platform::Routine ShowUpgradeFx();

  bool IsStrongerThan(const Character& other) const;
  bool IsEqualWith(const Character& other) const;
  bool IsWeakerThan(const Character& other) const;

  static const char* StateName(CharacterState state);

 private:
  void UpdateBonus();
  void WearModel();
  void Eat(Collectible& collectible);
  void EatPiece(platform::GameObject& piece);
  void PickUp(Bonus& bonus);

  Character* target_ = nullptr;
  int collectedCount_ = 0;
  glm::vec3 targetDir_{0.0f};
  BonusType activeBonus_ = BonusType::None;
  int level_ = 0;
  CharacterState state_ = CharacterState::Idle;
};

}  // namespace Quillon
