/*
 * Turns joystick input into movement at each physics step and settles what follows from it: the
 * ring display, the tutorial's limits and fights on contact. FixedUpdate steers while the pointer
 * is down and otherwise brings the player to rest, while collisions with enemies go to Fight. Game
 * events freeze the player at the end of a match and start the PrepareForMatch coroutine for the
 * next one. The detector has a body of its own, so velocity, position and constraints are written
 * to both bodies. Level, collection and player position are shared through Gamification.
 */
#include "game/arena/Player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/arena/CharacterManager.h"
#include "game/arena/GridCellDetector.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/EarningCollector.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/math/FlatPlane.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace Quillon {

namespace {
namespace flat = platform::flat;


constexpr float kZeroLength = 1e-5f;
// Degrees between the steering direction and the line from the enemy to the player: 180 is a
// head-on run, 90 is running past.
constexpr float kFacingAngle = 120.0f;
constexpr float kStartHeight = 0.5f;
constexpr float kObstacleProbeRadius = 1.5f;
// The probe's centre starts at 10.5 and travels 10 down, so it ends at 0.5, the start height.
constexpr float kObstacleProbeHeight = 10.5f;
constexpr float kObstacleProbeDepth = 10.0f;

glm::vec3 Normalised(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > kZeroLength ? v / length : glm::vec3(0.0f);
}
}  // namespace

void Player::Awake() { side = CharacterSide::Player; }

void Player::Start() {
  Character::Start();
  if (const Gamification* game = Gamification::Instance()) setLevel(game->playerLevel());
  if (!gameEvents_.active()) gameEvents_ = EventManager::gameEvent.Subscribe(this, &Player::GameEventHandler);
}

void Player::OnDestroy() {
  gameEvents_.Reset();
  Character::OnDestroy();
}

int Player::collectedCount() const {
  const Gamification* game = Gamification::Instance();
  return game ? game->currentCollection() : Character::collectedCount();
}

// Levels gained since the start of the match: from 3 to 5 gives 2. Without Gamification, level 1
// counts as the start.
int Player::upgradeCount() const {
  const Gamification* game = Gamification::Instance();
  return level() - (game ? game->playerStartLevel() : 1);
}

void Player::setIsFrozen(bool value) {
  Character::setIsFrozen(value);
  // Copied after the base call, so that the detector's body gets the constraints that call leaves
  // on the player's body.
  if (gridCellDetector && rigidBody) gridCellDetector->setConstraints(rigidBody->constraints());
}

void Player::Stop() {
  Character::Stop();
  if (!gridCellDetector) return;
  gridCellDetector->setVelocity(glm::vec3(0.0f));
  gridCellDetector->setAngularVelocity(glm::vec3(0.0f));
}

void Player::CheckSafeArea() {
  Character::CheckSafeArea();
  SwitchRingDisplay();
}

// An arena radius below twice areaMinRadius shows the ring wherever the player stands; with a
// minimum of 5, that is below 10. Otherwise the player's own distance decides.
// shallShowBattleRoyale remembers the last event sent, so show and hide go out once per change and
// not at every physics step.
void Player::SwitchRingDisplay() {
  const Gamification* game = Gamification::Instance();
  if (!game) return;
  const bool nearEdge = game->arenaRadius() < 2 * game->gameSettings().areaMinRadius ||
                        distanceToCenter > game->battleRoyaleCheckSqrRadius();
  if (nearEdge) {
    if (shallShowBattleRoyale || Config::matchTutorialActive) return;
    shallShowBattleRoyale = true;
    if (Bus()) Bus()->SendEvent(GameEventType::ShowBattleRoyale);
  } else if (shallShowBattleRoyale) {
    shallShowBattleRoyale = false;
    if (Bus()) Bus()->SendEvent(GameEventType::HideBattleRoyale);
  }
}

// With the enemy at z = 5, the player at 0 and steering along +z, the two directions are opposite:
// 180 degrees, so true. Steering sideways gives 90, so false. A centred stick or a shared position
// has no direction and also gives false.
bool Player::IsFacingEnemy(const Character& enemy) const {
  const glm::vec3 steering = Normalised(desiredMoveDirection);
  const glm::vec3 fromEnemy = Normalised(transform().position() - enemy.transform().position());
  if (steering == glm::vec3(0.0f) || fromEnemy == glm::vec3(0.0f)) return false;
  // Rounding can push the product just past -1, where acos gives NaN and a head-on run would fail
  // the comparison.
  const float cosine = std::clamp(glm::dot(steering, fromEnemy), -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine)) >= kFacingAngle;
}

void Player::AnimationEvent(const std::string& type) {
  // Steer only turns Idle into Run, so with the pointer held it would not bring the player out of
  // another state.
  if (type == "DidCompleteAttack") setState(Config::isPointerDown ? CharacterState::Run : CharacterState::Idle);
}

void Player::GameEventHandler(GameEventType eventType) {
  switch (eventType) {
    case GameEventType::PlayerDidGetEliminated:
    case GameEventType::PlayerDidWin:
    case GameEventType::DeathMatchOver:
      setIsFrozen(true);
      if (eventType == GameEventType::PlayerDidWin) {
        Stop();
        Utilities::Haptic(NotificationFeedback::Success);
      } else {
        Utilities::Haptic(NotificationFeedback::Error);
      }
      if (detector) detector->setIsEnabled(false);
      break;
    case GameEventType::PlayerShallUpgrade:
      if (const Gamification* game = Gamification::Instance()) setLevel(game->playerLevel());
      if (state() == CharacterState::Run) PlayAnimation("Run");
      Utilities::Haptic(NotificationFeedback::Success);
      break;
    case GameEventType::PrepareForMatch:
      gameObject().SetActive(true);
      StartCoroutine(PrepareForMatch());
      break;
    default:
      break;
  }
}

// Works in three stages with short waits between them: reset the level and collection, place the
// player, then bring the match to life. The new position is stored in Gamification before the game
// and CharacterManager prepare, and the detector is switched on only after it has been moved.
platform::Routine Player::PrepareForMatch() {
  Gamification* game = Gamification::Instance();
  setTargetDir({0.0f, 0.0f, 1.0f});
  setIsFrozen(false);
  setActiveBonus(BonusType::None);
  if (game) {
    setLevel(game->playerStartLevel());
    game->setPlayerLevel(game->playerStartLevel());
  }
  if (Bus()) Bus()->SendEvent(UIRefreshType::PlayerLevel);
  if (game) game->setCurrentCollection(0);
  co_await platform::WaitForSeconds(0.1f);

  const glm::vec3 start = CalculateInitialPosition();
  MoveTo(start);
  if (game) game->setPlayerPos(start);
  if (rigidBody) rigidBody->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (Bus()) Bus()->SendEvent(GameEventType::UpdateMiniMap);
  co_await platform::WaitForSeconds(0.1f);

  if (detector) detector->setIsEnabled(true);
  if (game) game->PrepareForMatch();
  if (CharacterManager* manager = CharacterManager::Instance()) manager->PrepareForMatch();
  Config::isPlayerAlive = true;
  // An elimination switched the body's collider off; a new match needs it back.
  if (capsuleCollider) capsuleCollider->setEnabled(true);
  setState(CharacterState::Idle);
  // The hide event goes out whatever the flag was, so the display and the flag agree when the
  // match starts.
  shallShowBattleRoyale = false;
  if (Bus()) Bus()->SendEvent(GameEventType::HideBattleRoyale);
}

// The detector and its body have to move along with the player, or detection would stay behind at
// the old place.
void Player::MoveTo(const glm::vec3& position) {
  if (rigidBody)
    rigidBody->setPosition(position);
  else
    transform().setPosition(position);
  if (detector) detector->transform().setPosition(position);
  if (gridCellDetector) gridCellDetector->setPosition(position);
}

// Draws a point between a quarter and half of the radius from the centre, at any angle: a radius
// of 40 gives 10 to 20 units. Without Gamification the radius is 0 and each draw lands on the
// centre.
glm::vec3 Player::CalculateInitialPosition() const {
  if (Config::matchTutorialActive) return {0.0f, kStartHeight, 0.0f};
  const Gamification* game = Gamification::Instance();
  const float radius = game ? game->radius() : 0.0f;
  const std::uint32_t environment = platform::LayerMask::GetMask({"Environment"});
  glm::vec3 candidate(0.0f);
  for (int attempt = 0; attempt < kMaxStartPositionAttempts; ++attempt) {
    const float r = platform::Random::Range(0.25f, 0.5f) * radius;
    const float angle = platform::Random::Range(0.0f, 360.0f);
    candidate = platform::Vector3::RotateAroundVertical({0.0f, 0.0f, r}, glm::vec3(0.0f), angle);
    platform::RaycastHit hit;
    const bool blocked = platform::Physics::SphereCast({candidate.x, kObstacleProbeHeight, candidate.z},
                                                       kObstacleProbeRadius, {0.0f, -1.0f, 0.0f}, hit,
                                                       kObstacleProbeDepth, environment) &&
                         hit.collider() && hit.collider()->CompareTag("Obstacle");
    if (!blocked) break;
    platform::Log::Info("Chceking another position for Player");
  }
  return {candidate.x, kStartHeight, candidate.z};
}

void Player::FixedUpdate() {
  if (!Config::isMatchActive() || state() == CharacterState::Die) return;
  if (Config::isPointerDown) {
    Steer();
  } else if (state() != CharacterState::Idle) {
    setState(CharacterState::Idle);
    Stop();
  }
  CheckSafeArea();
}

void Player::Steer() {
  Gamification* game = Gamification::Instance();
  const platform::Transform* view = cameraTransform;
  if (!view)
    if (const platform::Camera* camera = platform::Camera::main()) view = &camera->transform();
  const glm::vec3 forward = view ? flat::Direction(view->forward()) : glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right = view ? flat::Direction(view->right()) : glm::vec3(1.0f, 0.0f, 0.0f);
  const float vertical = floatingJoystick ? floatingJoystick->Vertical() : 0.0f;
  const float horizontal = floatingJoystick ? floatingJoystick->Horizontal() : 0.0f;

  desiredMoveDirection = forward * vertical + right * horizontal;
  // The length of the stick's push is dropped here: a push of 0.3 and a full one run equally fast.
  setTargetDir(Normalised(desiredMoveDirection));
  const float characterVelocity = game ? game->gameSettings().character().characterVelocity : 0.0f;
  // The step is measured against a sixtieth of a second: with a step of 0.02 a setting of 5 gives
  // 5 * 0.02 * 60 = 6, before speedMultiplier.
  velocity = targetDir() * characterVelocity * platform::Time::fixedDeltaTime() * 60.0f * speedMultiplier;
  // A zero vector gives no heading to look along, so a centred stick keeps the last rotation. The
  // limit is kZeroLength squared, as the dot product is a squared length.
  if (rigidBody && glm::dot(desiredMoveDirection, desiredMoveDirection) >= 1e-10f) {
    const float turnShare = game ? game->gameSettings().character().characterRotationSpeed : 1.0f;
    rigidBody->MoveRotation(platform::Quaternion::Slerp(
        rigidBody->rotation(), platform::Quaternion::LookRotation(desiredMoveDirection), turnShare));
  }
  if (state() == CharacterState::Idle) setState(CharacterState::Run);
  // Has to come before the velocities are written: when the step has ended, this step's steering
  // must not set the stopped bodies moving again.
  if (Config::matchTutorialActive && KeepToTheStep()) return;

  if (rigidBody) {
    rigidBody->setVelocity(velocity);
    rigidBody->setAngularVelocity(glm::vec3(0.0f));
  }
  if (gridCellDetector) gridCellDetector->setVelocity(velocity);
  if (game) game->setPlayerPos(rigidBody ? rigidBody->position() : transform().position());
}

bool Player::KeepToTheStep() {
  TutorialManager* tutorial = TutorialManager::Instance();
  if (!tutorial) return false;
  // The last step is won by getting away, out of its circle or from the chaser.
  auto winTheLastStep = [tutorial] {
    tutorial->StepCompleteHandler(TutorialManager::kStepCount);
    if (Bus()) Bus()->SendEvent(GameEventType::PlayerDidWin);
  };
  const glm::vec3 position = rigidBody ? rigidBody->position() : transform().position();
  // Compares squared distances, so a limit of 100 is reached 10 units from the centre.
  if (position.x * position.x + position.z * position.z >= tutorial->stepRadiusLimit()) {
    Stop();
    // Without this the next physics step would go on steering with the old press.
    Config::isPointerDown = false;
    if (tutorial->currentStep == TutorialManager::kStepCount) {
      winTheLastStep();
    } else {
      // Back to the middle, and the step's message again.
      MoveTo({0.0f, position.y, 0.0f});
      tutorial->StartStep(tutorial->currentStep);
    }
    return true;
  }
  if (!tutorial->HasEscaped(position)) return false;
  winTheLastStep();
  return true;
}

void Player::OnCollisionEnter(const platform::Collision& collision) {
  platform::Collider* other = collision.collider();
  if (other && other->CompareTag("Enemy")) {
    // The tagged collider can sit below the object that carries the Character, hence the search
    // through its parents. Contacts tagged as enemies do not reach the base handler, even when no
    // Character is found.
    if (Character* enemy = other->GetComponentInParent<Character>()) Fight(*enemy);
    return;
  }
  Character::OnCollisionEnter(collision);
}

glm::vec2 Player::ScreenPoint() const {
  const platform::Camera* camera = platform::Camera::main();
  return camera ? glm::vec2(camera->WorldToScreenPoint(transform().position())) : glm::vec2(0.0f);
}

// The stronger side wins; between equals the player wins only by steering towards the enemy, so
// running away or standing still loses.
void Player::Fight(Character& enemy) {
  // Both sides may report the same contact in one step; a settled fight stays settled.
  if (state() == CharacterState::Die || enemy.state() == CharacterState::Die) return;
  const bool playerWins = IsEqualWith(enemy) ? IsFacingEnemy(enemy) : IsStrongerThan(enemy);
  const Character& loser = playerWins ? static_cast<const Character&>(enemy) : *this;
  // A shield on the losing side cancels the outcome for both: nobody is eliminated and no gems are
  // paid, but the contact is still felt through the haptic at the end.
  if (loser.activeBonus() != BonusType::Shield) {
    Gamification* game = Gamification::Instance();
    if (playerWins) {
      StartCoroutine(StartAttack());
      enemy.DidGetEliminated(nickname, EliminationType::Defeat);
      if (game) game->CountElimination();
      if (game && earningCollector) earningCollector->Collect(game->eliminateGemEarning(), ScreenPoint());
      if (Bus()) {
        Bus()->SendEvent(SoundEventType::EliminateEnemy);
        Bus()->SendEvent(UIRefreshType::Earnings);
        Bus()->SendEvent(GameEventType::ShowEliminationGemEarning);
        Bus()->SendAnalyticsEvent(AnalyticsType::MatchActions, "EliminatedEnemy", "", 0);
      }
      if (Config::matchTutorialActive && enemy.level() == 1)
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->StepCompleteHandler(2);
    } else {
      // Started on the enemy, so the attack belongs to the winner and not to the player about to
      // be eliminated.
      enemy.StartCoroutine(enemy.StartAttack());
      enemy.setTarget(nullptr);
      if (Config::matchTutorialActive)
        if (TutorialManager* tutorial = TutorialManager::Instance())
          tutorial->StepCompleteHandler(TutorialManager::kStepCount);
      DidGetEliminated(enemy.nickname, EliminationType::Defeat);
      Stop();
    }
  }
  Utilities::Haptic(ImpactFeedback::Heavy);
}

}  // namespace Quillon
