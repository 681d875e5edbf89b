/*
 * Holds the rules that the player and the opponents share: gaining points and levels, wearing a
 * model, using a bonus, eating and being eliminated. Contacts enter through OnCollisionEnter,
 * which sorts them by tag. An opponent's gains go through setCollectedCount and may end in
 * setLevel, while the player's are handed to Gamification. setLevel gives the old model back to
 * CharacterManager before WearModel borrows the next one, so the animator and collider pointers
 * follow the model being worn. DidGetEliminated closes a life, and for an opponent it passes
 * through the manager, which keeps the object for reuse.
 */
#include "game/arena/Character.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/Enemy.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/tutorial/TutorialManager.h"
#include "game/util/Utilities.h"
#include "platform/anim/AnimationEventSender.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Quillon {

namespace {
// The pickup's texts are longer than a string's own small buffer: made once, here, so
// that a bonus caught during play allocates nothing for them.
const std::string kCollectBonusAction = "PlayerCollectBonus";
const std::string kSpeedBoostAlert = "SPEED BOOOST";
const std::string kShieldAlert = "SHIELD PROTECTION";
const std::string kSpeedBoosterLabel = "SpeedBooster";
const std::string kShieldLabel = "Shield";

// The ring pulls an opponent back once it is this close to the edge, in squared units.
constexpr float kRingEdgeBand = 4.0f;
}  // namespace

// These strings go straight to Animator::Play, so they must stay equal to the state names the
// models' animators use. The return after the switch covers a value outside the enum.
const char* Character::StateName(CharacterState state) {
  switch (state) {
    case CharacterState::Idle: return "Idle";
    case CharacterState::Run: return "Run";
    case CharacterState::Die: return "Die";
    case CharacterState::Victory: return "Victory";
  }
  return "Idle";
}

// The chaser link holds one hunter: when two characters target the same one, it names whichever
// called this last. The chase multiplier restarts at 1 on every call, even when the target stays
// the same.
void Character::setTarget(Character* value) {
  if (target_ && !value) target_->chaser = nullptr;
  target_ = value;
  if (value) value->chaser = this;
  chaseVelocityMultiplier = 1;
}

// With a target of 10, a value of 12 stores 0 and raises the level by one; at the top level the
// same 12 is stored as 10 and the level stays. Without Gamification there is no target to compare
// with, so the value is stored as it comes.
void Character::setCollectedCount(int value) {
  const Gamification* game = Gamification::Instance();
  if (!game) {
    collectedCount_ = value;
    return;
  }
  const int target = game->TargetPoint(level_);
  const bool atTop = level_ >= game->maxCharacterLevel();
  if (atTop && value >= target) value = target;
  collectedCount_ = value;
  if (value >= target && !atTop) {
    // setLevel leaves the count alone, so the reset has to happen here or the new level would
    // start with the old points.
    collectedCount_ = 0;
    setLevel(level_ + 1);
  }
}

void Character::setIsFrozen(bool value) {
  if (!rigidBody) return;
  using platform::RigidbodyConstraints;
  // Unfreezing does not free everything: height stays locked and the body can turn only about the
  // vertical axis, which keeps it upright on the arena's plane.
  rigidBody->setConstraints(value ? RigidbodyConstraints::FreezeAll
                                  : RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                                        RigidbodyConstraints::FreezeRotationZ);
}

void Character::setLevel(int value) {
  // This must come before level_ changes, because PoolCharacter uses level_ to choose the pool.
  // Later, the old model would be filed under the new level.
  if (character) PoolCharacter();
  const int old = level_;
  // The first level a character is given, coming from 0, and a repeat of the current level show no
  // effect.
  if (value > 1 && side == CharacterSide::Player && value != old && old >= 1 && gameObject().activeInHierarchy())
    StartCoroutine(ShowUpgradeFx());
  level_ = value;
  WearModel();
  if (side == CharacterSide::Enemy) {
    // The new model brings its own animator, which knows nothing of the current state, so the
    // opponent's state is played again on it.
    PlayAnimation(state_);
  } else if (side == CharacterSide::Player) {
    const Gamification* game = Gamification::Instance();
    // Only levels above the one the player started with are reported: starting at 5, the change to
    // 6 is sent but the setting of 5 is not.
    if (game && game->playerStartLevel() < value && Bus())
      Bus()->SendAnalyticsEvent(AnalyticsType::MatchActions, "DidUpgrade", "Level", value);
  }
}

// Choosing the bonus already active changes nothing here; PickUp restarts its clock separately. A
// switch from the speed booster to anything else puts the multiplier back to 1, so two bonuses
// never run together.
void Character::setActiveBonus(BonusType value) {
  if (value == activeBonus_) return;
  activeBonus_ = value;
  if (shield) shield->SetActive(value == BonusType::Shield);
  const Gamification* game = Gamification::Instance();
  speedMultiplier = value == BonusType::SpeedBooster && game ? game->gameSettings().character().speedBoost : 1.0f;
}

void Character::setState(CharacterState value) {
  if (value == state_) return;
  state_ = value;
  if (value == CharacterState::Die) {
    // A dead character takes part in no further contacts through this collider. Leaving Die does
    // not switch it on again; WearModel does that when a model is next put on.
    if (capsuleCollider) capsuleCollider->setEnabled(false);
    return;
  }
  PlayAnimation(value);
}

void Character::Update() {
  if (activeBonus_ == BonusType::SpeedBooster || activeBonus_ == BonusType::Shield) UpdateBonus();
}

// With a duration of 8 and 2 seconds elapsed, progress is 0.25 and bonusRate 0.75. A duration of
// 0, which PickUp sets when there is no Gamification, ends the bonus on the first update, so the
// division below never sees zero.
void Character::UpdateBonus() {
  const float elapsed = platform::Time::time() - bonusStartTime;
  if (elapsed >= bonusDuration) {
    setActiveBonus(BonusType::None);
    if (Bus()) Bus()->SendBonusEvent(this, BonusType::None);
    return;
  }
  const float progress = std::clamp(elapsed / bonusDuration, 0.0f, 1.0f);
  bonusRate = 1.0f - progress;
  if (activeBonus_ == BonusType::SpeedBooster)
    if (const Gamification* game = Gamification::Instance()) speedMultiplier = game->GetSpeedMultiplier(progress);
}

void Character::PlayAnimation(CharacterState state) {
  if (state != CharacterState::Die) PlayAnimation(StateName(state));
}

void Character::PlayAnimation(const char* stateName) {
  if (animator) animator->Play(stateName);
}

platform::Routine Character::PlayAnimation(CharacterState state, float delay) {
  co_await platform::WaitForSeconds(delay);
  PlayAnimation(state);
}

// The attack is an animation laid over the state: state_ itself does not change. After half a
// second the player goes back to the animation of its current state, while an opponent goes back
// to running whatever its state is.
platform::Routine Character::StartAttack() {
  PlayAnimation("Attack");
  co_await platform::WaitForSeconds(0.5f);
  // The character may have been eliminated or pooled during the wait, so it is looked at again
  // before anything is played.
  if (!gameObject().activeInHierarchy()) co_return;
  if (side == CharacterSide::Player)
    PlayAnimation(state_);
  else
    PlayAnimation(CharacterState::Run);
}

// The point to avoid is turned a quarter circle about the character, to a random side, and the
// direction from the arena's centre to the result becomes the new course. A character at (10, 0,
// 0) bumping into something at (12, 0, 0) gets (10, 0, 2) or (10, 0, -2), stretched to spawnRange
// from the centre. The base SetTarget ignores the point; a subclass has to act on it.
void Character::Divert(const glm::vec3& from, bool isDelayed) {
  if (isDelayed) {
    StartCoroutine(DelayedDivert(from));
    return;
  }
  const float angle = Utilities::fiftyPercent() ? -90.0f : 90.0f;
  const glm::vec3 turned = Utilities::RotateAroundPoint(from, transform().position(), angle);
  const float length = glm::length(turned);
  const glm::vec3 direction = length > 1e-5f ? turned / length : glm::vec3(0.0f);
  const Gamification* game = Gamification::Instance();
  SetTarget(direction * (game ? game->gameSettings().character().spawnRange : 0.0f));
}

// The position is taken by value because the routine outlives the call that started it, and a
// reference could be gone after the wait.
platform::Routine Character::DelayedDivert(glm::vec3 from) {
  co_await platform::WaitForSeconds(1.0f);
  Divert(from, false);
}

void Character::Stop() {
  velocity = glm::vec3(0.0f);
  if (!rigidBody) return;
  rigidBody->setVelocity(glm::vec3(0.0f));
  rigidBody->setAngularVelocity(glm::vec3(0.0f));
}

// The distance is measured from the world origin, which is the ring's centre, and is refreshed
// even for a shielded character, although the ring cannot eliminate that one.
void Character::CheckSafeArea() {
  const glm::vec3 position = rigidBody ? rigidBody->position() : transform().position();
  distanceToCenter = glm::dot(position, position);
  Gamification* game = Gamification::Instance();
  if (!game || game->arenaRadius() <= 0 || activeBonus_ == BonusType::Shield) return;
  if (distanceToCenter > game->arenaSqrRadius()) {
    DidGetEliminated("", EliminationType::BattleRoyale);
    return;
  }
  // Since the band is in squared units, its real width depends on the ring: at radius 20 it begins
  // at about 19.9, at radius 10 at about 9.8. Opponents among the last five or in the death match
  // always turn back here, the others on a coin toss at each call.
  if (side == CharacterSide::Enemy && game->arenaSqrRadius() - distanceToCenter <= kRingEdgeBand &&
      (isLastFive || game->deathMatchStarted() || Utilities::fiftyPercent()))
    targetPos = glm::vec3(0.0f);
}

void Character::DidGetEliminated(const std::string& eliminator, EliminationType type) {
  // Die comes first because it switches the collider off, so nothing else can touch the character
  // while the steps below run.
  setState(CharacterState::Die);
  CharacterManager* manager = CharacterManager::Instance();
  if (manager) manager->CreateCharacterPiece(level_, rigidBody ? rigidBody->position() : transform().position());
  setIsFrozen(true);
  const bool defeat = type == EliminationType::Defeat;
  if (side == CharacterSide::Player) {
    if (Gamification* game = Gamification::Instance()) game->setMatchRanking(game->activeParticipantCount());
    if (Bus()) {
      Bus()->SendEvent(GameEventType::PlayerDidGetEliminated);
      Bus()->SendAnnounceEvent(eliminator, "You", true, type);
      Bus()->SendEvent(defeat ? SoundEventType::EliminatedByEnemy : SoundEventType::EliminatedByBattleRoyale);
      Bus()->SendAnalyticsEvent(AnalyticsType::MatchActions, defeat ? "EliminatedByEnemy" : "EliminatedByBattleRoyale",
                                "", 0);
    }
  } else {
    // Off the field first, so the announcement already sees the new participant count.
    if (auto* enemy = dynamic_cast<Enemy*>(this); enemy && manager) manager->RemoveEnemy(enemy);
    // RemoveEnemy has pooled this opponent, not destroyed it, so its nickname can still be read.
    // It has also set the state back to Idle for the next use.
    if (Bus()) Bus()->SendAnnounceEvent(eliminator, nickname, false, type);
  }
  gameObject().SetActive(false);
}

// The level's model is lent by the character manager's pool; without a manager a
// character carries no model and keeps the collider it was given.
void Character::WearModel() {
  CharacterManager* manager = CharacterManager::Instance();
  if (!manager) return;
  character = manager->GetCharacterForValue(side, level_);
  if (!character) return;
  platform::Transform& model = character->transform();
  model.SetParent(body ? body : &transform(), false);
  // The model arrives with whatever place it had while stored, so its pose is cleared to sit
  // exactly on the body's root.
  model.setLocalPosition(glm::vec3(0.0f));
  model.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  character->SetActive(true);
  // The collider is switched on explicitly because a model that comes from the pool may have been
  // returned by a character that died, with its collider still off.
  if (auto* capsule = character->GetComponent<platform::CapsuleCollider>()) {
    capsuleCollider = capsule;
    capsule->setEnabled(true);
  }
  animator = character->GetComponent<platform::Animator>();
  // A pooled model may have served another character, so its animation events are pointed at the
  // new wearer each time.
  if (auto* sender = character->GetComponent<platform::AnimationEventSender>()) sender->setHandler(this);
}

void Character::PoolCharacter() {
  if (animator) animator->Stop();
  if (CharacterManager* manager = CharacterManager::Instance(); manager && character) {
    // The pooled model's collider is no longer this character's to switch.
    if (capsuleCollider && &capsuleCollider->gameObject() == character) capsuleCollider = nullptr;
    manager->ReturnCharacter(level_, character);
  }
  // Clearing both pointers makes a second call harmless, and it keeps later PlayAnimation calls
  // from reaching a model that someone else may be wearing.
  character = nullptr;
  animator = nullptr;
}

platform::Routine Character::ShowUpgradeFx() {
  if (upgradeFx) upgradeFx->SetActive(true);
  if (Bus()) Bus()->SendEvent(SoundEventType::Evolve);
  co_await platform::WaitForSeconds(1.0f);
  if (upgradeFx) upgradeFx->SetActive(false);
}

// Level decides first and points only break a tie: level 3 with 0 points beats level 2 with 9. The
// comparison is strict, so for any pair exactly one of this, IsEqualWith and IsWeakerThan holds.
bool Character::IsStrongerThan(const Character& other) const {
  return other.level() < level_ || (other.level() == level_ && other.collectedCount() < collectedCount());
}

bool Character::IsEqualWith(const Character& other) const {
  return other.level() == level_ && other.collectedCount() == collectedCount();
}

bool Character::IsWeakerThan(const Character& other) const {
  return level_ < other.level() || (other.level() == level_ && collectedCount() < other.collectedCount());
}

void Character::OnCollisionEnter(const platform::Collision& collision) {
  platform::Collider* other = collision.collider();
  if (!other) return;
  if (other->CompareTag("Collectible")) {
    if (auto* collectible = other->GetComponent<Collectible>()) Eat(*collectible);
  } else if (other->CompareTag("Obstacle")) {
    if (side == CharacterSide::Player)
      Utilities::Haptic(ImpactFeedback::Light);
    else
      Divert(other->transform().position(), false);
  } else if (other->CompareTag("CharacterPiece")) {
    EatPiece(other->gameObject());
  } else if (other->CompareTag("Bonus")) {
    if (auto* bonus = other->GetComponent<Bonus>()) PickUp(*bonus);
  }
}

void Character::Eat(Collectible& collectible) {
  // Both bodies may report the same contact in one step; a dead one is eaten once.
  if (collectible.state() == CharacterState::Die) return;
  // The position is read before the collectible is told to die, so the report carries the place
  // where it was eaten.
  const glm::vec3 pos = collectible.transform().position();
  collectible.setState(CharacterState::Die);
  if (side == CharacterSide::Player) {
    if (Gamification* game = Gamification::Instance()) game->DidCollect(collectible.type, pos);
    Utilities::Haptic(ImpactFeedback::Medium);
    if (Bus()) Bus()->SendEvent(SoundEventType::CollectStandard);
  } else {
    setCollectedCount(collectedCount() + 1);
  }
  StartCoroutine(StartAttack());
}

void Character::EatPiece(platform::GameObject& piece) {
  // Two characters may reach the same piece in one step; it goes to the first.
  if (!piece.activeInHierarchy()) return;
  CharacterManager* manager = CharacterManager::Instance();
  const glm::vec3 pos = piece.transform().position();
  // The manager deactivates the piece here, and that is what the check at the top relies on for a
  // second contact. Without a manager the piece is worth 0.
  const int points = manager ? manager->RemoveCharacterPiece(&piece) : 0;
  if (side != CharacterSide::Player) {
    setCollectedCount(collectedCount() + points);
    return;
  }
  if (Gamification* game = Gamification::Instance()) game->DidCollect(points, pos);
  Utilities::Haptic(ImpactFeedback::Heavy);
  if (Bus()) Bus()->SendEvent(SoundEventType::CollectCharacterPiece);
  // The level is read after the points have been handed over, so the tutorial step sees the player
  // as this piece left it.
  if (Config::matchTutorialActive && level() == 3)
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->StepCompleteHandler(3);
}

void Character::PickUp(Bonus& bonus) {
  const bool isPlayer = side == CharacterSide::Player;
  Gamification* game = Gamification::Instance();
  // The bonus has to be set before its duration is looked up, since the lookup asks activeBonus().
  // The start time is renewed on every pickup, so catching the same kind again gives a full new
  // duration.
  setActiveBonus(bonus.type);
  bonusStartTime = platform::Time::time();
  bonusDuration = game ? game->GetBonusDuration(activeBonus(), isPlayer) : 0;
  bonus.CollectHandler();
  if (EventManager* bus = Bus()) {
    bus->SendEvent(GameEventType::BonusWasCollected);
    bus->SendBonusEvent(this, bonus.type);
    if (isPlayer) {
      // Any type other than SpeedBooster is announced as a shield.
      const bool speed = bonus.type == BonusType::SpeedBooster;
      bus->SendEvent(speed ? SoundEventType::CollectSpeedBoost : SoundEventType::CollectShield);
      bus->SendAnalyticsEvent(AnalyticsType::MatchActions, kCollectBonusAction,
                              speed ? kSpeedBoosterLabel : kShieldLabel, 0);
      bus->SendMatchAlertEvent(speed ? kSpeedBoostAlert : kShieldAlert,
                               speed ? MatchAlertColor::Green : MatchAlertColor::Blue, 0);
    }
  }
  if (isPlayer && game) game->CountBonus();
  Utilities::Haptic(ImpactFeedback::Medium);
}

void Character::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("Collectible")) return;
  auto* collectible = other.GetComponent<Collectible>();
  // Only an idle collectible is startled: one already fleeing keeps its course, and a dead one is
  // left alone.
  if (collectible && collectible->state() == CharacterState::Idle) collectible->Escape(&transform());
}

void Character::OnTriggerExit(platform::Collider& other) {
  if (!other.CompareTag("Collectible")) return;
  if (auto* collectible = other.GetComponent<Collectible>()) {
    collectible->setState(CharacterState::Idle);
    collectible->chaser = nullptr;
  }
}

}  // namespace Quillon
