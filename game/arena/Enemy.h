#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/arena/Character.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Quillon {

// An opponent. Between its entry and its elimination it runs toward a point: a random
// one in the arena, a collectible or piece it sensed, or a character it chases. It
// picks the fights it can win, turns away from those it would lose and gives up chases
// after a while. How it enters is the character manager's business; afterwards every
// opponent behaves alike.
class Enemy : public Character {
 public:
  platform::Transform* powerBarLocation = nullptr;  // where the power bar is drawn over it
  platform::GameObject* targetCollectible = nullptr;  // a collectible or piece it heads for
  bool wasDetected = false;       // the player's detector has reached it at least once
  bool didLeaveDetector = false;  // and it has left the detector since
  float spawnTime = 0;
  float chaseStartTime = 0;
  Character* potentialTarget = nullptr;  // headed for, not yet chased (easy chase)
  // Half the side of the square around the arena centre that random targets come from.
  float randTargetDistance = 300;

  std::string collectionLabel() const;
  float fillRate() const;

  // Every new chase starts its clock.
  void setTarget(Character* value) override;
  // Clean state for an opponent taken from the pool.
  void Reset();
  void SetTarget(const glm::vec3& pos) override;
  // A random point, mostly outside the ring; the ring test turns it back in time.
  void SetTarget();
  void LookAtTarget();
  void RunToTarget();

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  glm::vec3 position() const;

 private:
  void FollowTarget();
  bool ChaseShallEnd() const;
  void UpdateChaseSpeed();
  void SensePlayer(Character& player, const glm::vec3& at);
};

// The character that wears the model a collider belongs to: character root, body, model.
Character* CharacterOfModel(const platform::Collider& collider);

}  // namespace Quillon
