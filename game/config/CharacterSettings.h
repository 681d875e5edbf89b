#pragma once

namespace Quillon {

// Movement and chase tuning shared by every character; the easy-chase cohort has its own.
struct CharacterSettings {
  float characterVelocity = 0;
  float characterRotationSpeed = 0;  // share of the remaining turn per physics step
  float collectibleVelocityMultiplier = 0;
  float spawnRange = 0;
  float enemyRemoveRangeMultiplier = 0;
  float enemyInitialChaseDuration = 0;
  float enemyMaxChaseDuration = 0;
  float enemyStopChaseRange = 0;
  int maxConcurrentEnemies = 0;
  float enemyRemoveCheckRadius = 0;
  float chaseVelocityDecrement = 0;  // factor applied to a chase's speed every physics step
  float minChaseVelocityMultiplier = 0;
  float speedBoost = 0;
  float speedBoostDuration = 0;
  float shieldDuration = 0;

  // A fleeing collectible's speed.
  float collectibleVelocity() const { return characterVelocity * collectibleVelocityMultiplier; }
};

}  // namespace Quillon
