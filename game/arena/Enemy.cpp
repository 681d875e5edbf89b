/*
 * Steers one opponent by physics steps and settles what its trigger volumes and body touch. While
 * a match is active and the state is Run, each step refreshes targetPos, turns the body, sets the
 * velocity and checks the safe area. Trigger contacts choose what to pursue: a chased character
 * comes before potentialTarget, which comes before targetCollectible. Body contacts between two
 * enemies decide eliminations. SetTarget moves the point to run to, while setTarget changes who is
 * being chased.
 */
#include "game/arena/Enemy.h"

#include <glm/geometric.hpp>

#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "platform/math/FlatPlane.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace Quillon {

namespace {
namespace flat = platform::flat;

constexpr float kZeroLength = 1e-5f;
constexpr float kArrivalSqrDistance = 1.0f;
constexpr float kLookTurnRate = 10.0f;

// Prefers the physics body's position and falls back to the transform for a character without one,
// so steering and range tests measure from the same place.
glm::vec3 PositionOf(const Character& character) {
  return character.rigidBody ? character.rigidBody->position() : character.transform().position();
}
}  // namespace

// Climbs exactly two parents, from model to body to root, so a collider placed at another depth
// does not find its owner. Returns null when either parent is absent or the root has no Character.
Character* CharacterOfModel(const platform::Collider& collider) {
  const platform::Transform* body = collider.transform().parent();
  const platform::Transform* root = body ? body->parent() : nullptr;
  return root ? root->gameObject().GetComponent<Character>() : nullptr;
}

void Enemy::Awake() {
  side = CharacterSide::Enemy;
  if (!rigidBody) rigidBody = GetComponent<platform::Rigidbody>();
  if (!body) body = transform().Find("Body");
}

glm::vec3 Enemy::position() const { return PositionOf(*this); }

std::string Enemy::collectionLabel() const {
  const Gamification* game = Gamification::Instance();
  return std::to_string(collectedCount()) + "/" + std::to_string(game ? game->TargetPoint(level()) : 0);
}

// Yields 0 when there is no game or no positive target, which also avoids a division by zero. The
// result is not capped: 3 of 12 gives 0.25, but 15 of 12 gives 1.25.
float Enemy::fillRate() const {
  const Gamification* game = Gamification::Instance();
  const int target = game ? game->TargetPoint(level()) : 0;
  return target > 0 ? static_cast<float>(collectedCount()) / static_cast<float>(target) : 0.0f;
}

// Clearing the target leaves potentialTarget and the chase clock as they were, which is why Reset
// clears potentialTarget itself.
void Enemy::setTarget(Character* value) {
  Character::setTarget(value);
  if (!value) return;
  potentialTarget = nullptr;
  chaseStartTime = platform::Time::time();
}

void Enemy::Reset() {
  wasDetected = false;
  didLeaveDetector = false;
  isLastFive = false;
  setIsFrozen(false);
  setTarget(nullptr);
  targetCollectible = nullptr;
  potentialTarget = nullptr;  // a pooled opponent must not head for last match's player
  chaseVelocityMultiplier = 1;
  speedMultiplier = 1;
  setActiveBonus(BonusType::None);
}

// Called on every step of a pursuit, so the state is set only when it differs rather than entered
// again each time.
void Enemy::SetTarget(const glm::vec3& pos) {
  targetPos = pos;
  if (state() != CharacterState::Run) setState(CharacterState::Run);
}

// Each axis is drawn separately around the origin: with 300 the point lies in a 600 by 600 square,
// and a corner is about 424 away. The height stays the enemy's own.
void Enemy::SetTarget() {
  const float x = platform::Random::Range(-randTargetDistance, randTargetDistance);
  const float z = platform::Random::Range(-randTargetDistance, randTargetDistance);
  targetPos = {x, position().y, z};
  setState(CharacterState::Run);
}

void Enemy::FixedUpdate() {
  if (!Config::isMatchActive() || state() != CharacterState::Run) return;
  // Must come first, because the turn and the run below both read the targetPos it refreshes.
  FollowTarget();
  LookAtTarget();
  RunToTarget();
  CheckSafeArea();
}

void Enemy::FollowTarget() {
  if (Character* chased = target()) {
    SetTarget(PositionOf(*chased));
    // The tutorial match skips this test, so a chase there is not given up for time, distance or
    // strength.
    if (!Config::matchTutorialActive && ChaseShallEnd()) {
      SetTarget();
      setTarget(nullptr);
    }
    UpdateChaseSpeed();
    return;
  }
  if (potentialTarget) {
    SetTarget(PositionOf(*potentialTarget));
  } else if (targetCollectible) {
    // A collectible can go inactive on the way, for instance when its grid cell stops being live.
    // The enemy then takes a random point and forgets it.
    if (!targetCollectible->activeInHierarchy()) {
      SetTarget();
      targetCollectible = nullptr;
    } else {
      SetTarget(targetCollectible->transform().position());
    }
  }
}

// Needs a current target, which it dereferences unchecked; FollowTarget calls it only during a
// chase.
bool Enemy::ChaseShallEnd() const {
  const Character& chased = *target();
  if (IsWeakerThan(chased)) return true;  // it has grown meanwhile
  const Gamification* game = Gamification::Instance();
  if (!game) return false;
  const CharacterSettings& settings = game->gameSettings().character();
  const float now = platform::Time::time();
  const bool easy = Config::isEasyChase();
  if (easy && now - chaseStartTime > settings.enemyMaxChaseDuration) return true;
  // Distance counts only after a grace period, measured from the chase's start in easy mode and
  // from spawning otherwise. With a period of 5 s, an enemy spawned 20 s ago can lose a distant
  // target at once, while an easy chase still gets its 5 s.
  const float since = easy ? chaseStartTime : spawnTime;
  if (now - since > settings.enemyInitialChaseDuration &&
      flat::SqrDistance(position(), PositionOf(chased)) > game->enemyStopChaseRangeSqr())
    return true;
  return !chased.gameObject().activeInHierarchy();
}

// Runs once per step of a chase. With a decrement of 0.9 and a floor of 0.75 the multiplier goes
// 1, 0.9, 0.81, 0.729 and back to 1, so it can dip just below the floor.
void Enemy::UpdateChaseSpeed() {
  const Gamification* game = Gamification::Instance();
  if (!game) return;
  // Falls geometrically to the floor, then starts again at full speed; a death match
  // chases at full speed.
  if (!game->deathMatchStarted() && chaseVelocityMultiplier > game->gameSettings().character().minChaseVelocityMultiplier)
    chaseVelocityMultiplier *= game->chaseVelocityDecrement();
  else if (chaseVelocityMultiplier < 1)
    chaseVelocityMultiplier = 1;
}

void Enemy::LookAtTarget() {
  if (!body) return;
  // Only the heading turns: a creature stays upright whatever the target's height.
  glm::vec3 look = targetPos - position();
  look.y = 0;
  // Standing on the target leaves no direction to face, so the old heading stays.
  if (glm::length(look) <= kZeroLength) return;
  // Closes a share of the remaining angle: a deltaTime of 0.02 gives a factor of 0.2, so the turn
  // slows as it nears the heading.
  body->setRotation(platform::Quaternion::Slerp(body->rotation(), platform::Quaternion::LookRotation(look),
                                                kLookTurnRate * platform::Time::deltaTime()));
}

void Enemy::RunToTarget() {
  const glm::vec3 from = position();
  const glm::vec3 d{targetPos.x - from.x, 0.0f, targetPos.z - from.z};
  const float length = glm::length(d);
  // On top of the target the direction becomes zero, which avoids dividing by a near-zero length
  // and stops the body.
  setTargetDir(length > kZeroLength ? d / length : glm::vec3(0.0f));
  const Gamification* game = Gamification::Instance();
  const float characterVelocity = game ? game->gameSettings().character().characterVelocity : 0.0f;
  // The step length times 60 is 1 at sixty steps a second and 1.2 at a step of 0.02, so
  // characterVelocity is scaled by the step rate as well as by both multipliers.
  velocity = targetDir() * characterVelocity * platform::Time::fixedDeltaTime() * 60.0f * chaseVelocityMultiplier *
             speedMultiplier;
  if (rigidBody) {
    rigidBody->setVelocity(velocity);
    rigidBody->setAngularVelocity(glm::vec3(0.0f));
  }
  // The limit is a squared distance. Chases and collectibles are excluded because FollowTarget
  // decides when those end.
  if (flat::SqrDistance(from, targetPos) < kArrivalSqrDistance && !target() && !targetCollectible) SetTarget();
}

void Enemy::OnTriggerEnter(platform::Collider& other) {
  if (!wasDetected && other.CompareTag("Detector")) {
    wasDetected = true;
  } else if (other.CompareTag("Enemy")) {
    auto* rival = dynamic_cast<Enemy*>(CharacterOfModel(other));
    // Only a rival that is neither chased nor chasing is taken on, which keeps enemies from
    // forming chains of pursuit here.
    if (rival && rival != this && !target() && !rival->chaser && !rival->target() && IsStrongerThan(*rival))
      setTarget(rival);
  } else if (other.CompareTag("Player")) {
    if (Character* player = CharacterOfModel(other)) SensePlayer(*player, other.transform().position());
  } else if ((other.CompareTag("Collectible") || other.CompareTag("CharacterPiece")) && !target() &&
             !targetCollectible && other.gameObject().activeInHierarchy()) {
    targetCollectible = &other.gameObject();
  }
  Character::OnTriggerEnter(other);
}

void Enemy::SensePlayer(Character& player, const glm::vec3& at) {
  if (IsStrongerThan(player) && !target()) {
    // One hunter at a time: the stronger newcomer takes over and the old one turns off.
    if (Character* hunter = player.chaser) {
      hunter->setTarget(nullptr);
      hunter->Divert(at, false);
    }
    setTarget(&player);
  }
  // Tested apart from the hunt above, so an enemy already chasing someone else still turns away
  // from a stronger player.
  if (IsWeakerThan(player)) Divert(at, true);
}

void Enemy::OnTriggerExit(platform::Collider& other) {
  if (wasDetected && other.CompareTag("Detector")) didLeaveDetector = true;
  Character::OnTriggerExit(other);
}

void Enemy::OnCollisionEnter(const platform::Collision& collision) {
  platform::Collider* other = collision.collider();
  if (!other || !other->CompareTag("Enemy")) {
    Character::OnCollisionEnter(collision);
    return;
  }
  auto* rival = other->GetComponentInParent<Enemy>();
  // Both sides report the contact; only the stronger acts, and only once.
  if (!rival || rival == this || state() == CharacterState::Die || rival->state() == CharacterState::Die ||
      !rival->gameObject().activeInHierarchy())
    return;
  if (!IsStrongerThan(*rival) || rival->activeBonus() == BonusType::Shield) return;
  // The chase is dropped before the rival is eliminated, so this enemy does not keep steering
  // toward it.
  if (target() == rival) setTarget(nullptr);
  rival->DidGetEliminated(nickname, EliminationType::Defeat);
}

}  // namespace Quillon
