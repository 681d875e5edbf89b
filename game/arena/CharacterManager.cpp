/*
 * Supplies a match with opponents and takes them out again, together with the level models they
 * wear and the pieces they leave. PrepareForMatch fills the queues of levels and behaviours; after
 * that Update watches the timers and calls SpawnEnemy, which draws from both queues, picks a place
 * near the player, has it checked by CheckSpawnPos and passes the result to CreateEnemy. Opponents
 * leave through RemoveEnemy, whether culled, eliminated or cleared for a restart. Opponents,
 * models and pieces are pooled: they are deactivated and listed when returned, so whoever takes
 * one out must set its state afresh.
 */
#include "game/arena/CharacterManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "game/arena/Enemy.h"
#include "game/arena/FieldLayers.h"
#include "game/arena/SenseVolume.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UIController.h"
#include "game/util/Extensions.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"
#include "platform/math/FlatPlane.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace Quillon {

namespace {
namespace flat = platform::flat;


// Spawn geometry, in world units.
constexpr float kPassByLead = 20.0f;      // how far ahead of the player a pass-by is aimed
constexpr float kPassByTurn = 45.0f;      // degrees off the player's heading
constexpr float kDetectorProbe = 48.0f;   // longest ray that looks for the detector's edge
constexpr float kOutsideDetector = 2.0f;  // a pass-by enters this far outside the detector
constexpr float kChaserTurn = 45.0f;
constexpr float kChaserRun = 40.0f;       // a chaser's first run crosses the detector
// The first run misses the player by an angle within these limits, in degrees, to either side.
constexpr float kFirstRunMinTurn = 12.0f;
constexpr float kFirstRunMaxTurn = 30.0f;
constexpr int kSpawnAttempts = 10;
constexpr std::size_t kPieceRoom = 512;  // pieces lying at once in a crowded match
constexpr float kSpawnProbeHeight = 10.0f;
constexpr float kSpawnProbeRadius = 0.5f;
constexpr float kSpawnDodge = 15.0f;      // degrees an entry turns away from an obstacle
constexpr float kCullProbeHeight = 5.0f;
constexpr int kMinWaitingForCulling = 4;
// The comparison is a strict less-than, so an opponent gets the last-five flag once five or fewer
// participants are waiting.
constexpr std::size_t kLastFiveLimit = 6;
constexpr float kBonusMinDistance = 8.0f;
constexpr float kPieceImpulse = 1.5f;
constexpr float kTutorialPieceImpulse = 0.75f;
// The guided match's hunter starts this far from the player, on screen and well beyond
// the distance its escape is measured by, and at least this far inside the ring.
constexpr float kTutorialChaseDistance = 10.5f;
constexpr float kTutorialRingMargin = 3.0f;
constexpr float kPieceDrag = 2.0f;  // plain pieces slide to a halt


// A vector too short to have a direction gives zero instead of a division by almost nothing, so
// points built from it stay where they started.
glm::vec3 Unit(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

// The detector's edge on the way from `origin` to `towards`, when the ray meets it.
bool DetectorEdge(const glm::vec3& origin, const glm::vec3& towards, glm::vec3& edge) {
  platform::RaycastHit hit;
  const std::uint32_t detector = platform::LayerMask::GetMask({"Detector"});
  // The query has to ask for triggers with Collide, otherwise a detector that is a trigger volume
  // would be passed through unseen.
  if (!platform::Physics::Raycast(origin, Unit(towards - origin), hit, kDetectorProbe, detector,
                                  platform::QueryTriggerInteraction::Collide))
    return false;
  if (!hit.collider() || !hit.collider()->CompareTag("Detector")) return false;
  edge = hit.point();
  return true;
}

}  // namespace

// ---- lifecycle ----

void CharacterManager::Awake() {
  ClaimInstance();
  // Room for the pieces of a crowded match, so that eliminations need no memory.
  characterPiecePoints.reserve(kPieceRoom);
}

void CharacterManager::Start() {
  if (Instance() != this) return;  // a second manager is on its way out
  if (!player) player = gameObject().scene().FindObjectOfType<Player>(true);
  if (const Gamification* game = Game()) {
    nextSpawnTime = game->enemySpawnTime();
    nextFakeRemoveTime = game->fakeEnemyRemoveTime();
  }
}

// The guided match is left out entirely: its opponents come from CreateMatchTutorialEnemy, not
// from these timers.
void CharacterManager::Update() {
  Gamification* game = Game();
  if (!game || Instance() != this || !Config::isMatchActive() || !Config::isPlayerAlive || Config::matchTutorialActive)
    return;
  const float now = platform::Time::time();

  const int maxConcurrent = game->gameSettings().character().maxConcurrentEnemies;
  // A spawn time of zero or less switches the timer off. When the timer is due before
  // spawnStartTime, it is only moved on. SpawnEnemy sets the next time itself, and only after an
  // opponent has entered, so a failed attempt is repeated on the next frame.
  if (!game->participants().empty() && nextSpawnTime > 0 && now >= nextSpawnTime &&
      static_cast<int>(enemies.size()) < maxConcurrent) {
    if (game->matchTime() >= game->gameSettings().spawnStartTime)
      SpawnEnemy();
    else
      nextSpawnTime = game->enemySpawnTime();
  }

  // This timer follows the same convention: zero or less never fires, and each firing sets the
  // next one.
  if (!game->fakeParticipants().empty() && nextFakeRemoveTime > 0 && now >= nextFakeRemoveTime) {
    game->GetFakeNickname();
    nextFakeRemoveTime = game->fakeEnemyRemoveTime();
    if (Bus()) Bus()->SendEvent(UIRefreshType::ParticipantCount);
  }

  // Opponents are culled so that waiting ones can take their place near the player. With fewer
  // than four waiting, or once the death match has begun, those on the field stay.
  if (!enemies.empty() && !game->deathMatchStarted() &&
      static_cast<int>(game->participants().size()) >= kMinWaitingForCulling)
    Cull();
}

void CharacterManager::Cull() {
  // Update has already checked that Gamification exists; any other caller would have to do the
  // same.
  const Gamification& game = *Game();
  const glm::vec3 playerPos = PlayerPosition();
  const float now = platform::Time::time();
  const float checkRadius = game.gameSettings().character().enemyRemoveCheckRadius;
  const std::uint32_t detector = platform::LayerMask::GetMask({"Detector"});
  // Collected first: removing changes the live list.
  std::vector<Enemy*>& candidates = cullCandidates_;
  // The list is a member, so clearing it keeps its capacity and a cull on every frame rarely needs
  // memory.
  candidates.clear();
  for (Enemy* enemy : enemies) {
    const glm::vec3 at = enemy->position();
    bool candidate = false;
    if (!enemy->wasDetected) {
      const glm::vec3 apart = at - playerPos;
      // The range is compared with a squared distance, so it is itself in squared units. The grace
      // time keeps a fresh opponent from being removed before it has had a chance to reach the
      // detector.
      candidate = glm::dot(apart, apart) > game.enemyRemoveRange() && now - enemy->spawnTime > kCullGraceTime;
    } else if (enemy->didLeaveDetector) {
      platform::RaycastHit hit;
      // An opponent that was seen and then left is tested against the detector's real shape: a
      // sphere is dropped through its position, and only if it touches no detector is the opponent
      // a candidate. One that has come back is therefore kept.
      candidate = !platform::Physics::SphereCast(at + glm::vec3(0, kCullProbeHeight, 0), checkRadius, {0, -1, 0}, hit,
                                                 kCullProbeHeight, detector,
                                                 platform::QueryTriggerInteraction::Collide);
    }
    if (candidate && !enemy->isLastFive) candidates.push_back(enemy);
  }
  for (Enemy* enemy : candidates) RemoveEnemy(enemy);
}

void CharacterManager::LateUpdate() {
  // After every other update, so the bars sit over where the opponents ended the frame.
  if (uiController && Config::isMatchActive() && !enemies.empty()) uiController->UpdatePowerBarPositions(enemies);
}

// ---- match flow ----

void CharacterManager::PrepareForMatch() {
  Gamification* game = Game();
  if (!game) return;
  logOfEmptyQueues_ = false;
  behaviours.clear();
  const std::vector<BehaviourDistribution>& distribution = game->gameSettings().progression().behaviourDistribution;
  float total = 0;
  for (const BehaviourDistribution& entry : distribution) total += entry.weight;
  const float waiting = static_cast<float>(game->participants().size());
  if (total > 0)
    for (const BehaviourDistribution& entry : distribution) {
      // The list gets about twice as many entries as there are participants waiting, shared out by
      // weight. With 10 waiting and weights 1 and 3, the counts are 2 * 10 * 1 / 4 = 5 and 15.
      // Rounding up gives even a tiny positive weight one entry.
      const int count = static_cast<int>(std::ceil(2.0f * waiting * entry.weight / total));
      behaviours.insert(behaviours.end(), static_cast<std::size_t>(std::max(count, 0)), entry.behaviour);
    }
  Extensions::Shuffle(behaviours);
  // The first opponent of a match always passes by: the player sees one at once.
  if (!behaviours.empty()) behaviours.front() = EnemyBehaviour::PassBy;

  // The levels must be drawn before the two preparation steps below, as both read this queue to
  // know which models to make.
  enemySpawnLevels = game->GetEnemyLevelPool();
  if (Config::defaultConfig.features.preloadCharacterTemplates && !Config::matchTutorialActive)
    PreInstantinateCharacters();
  if (!Config::matchTutorialActive) MakeModelsAhead();
}

// Hunting links are cut from both ends, so no opponent keeps a target or a chaser after the match.
// Only the end of a death match also brings them to a halt; for other reasons they keep moving.
void CharacterManager::PrepareEndingMatch(GameEventType reason) {
  for (Enemy* enemy : enemies) {
    enemy->setTarget(nullptr);
    enemy->chaser = nullptr;
    if (reason == GameEventType::DeathMatchOver) {
      enemy->Stop();
      enemy->setState(CharacterState::Idle);
    }
  }
}

void CharacterManager::PrepareForRestart() {
  // A copy is walked because RemoveEnemy takes each opponent out of the live list.
  const std::vector<Enemy*> live = enemies;
  for (Enemy* enemy : live) RemoveEnemy(enemy);
  behaviours.clear();
  // The pieces are gathered first because RemoveCharacterPiece erases from the map being read
  // here.
  std::vector<platform::GameObject*> pieces;
  for (const auto& [piece, points] : characterPiecePoints)
    if (piece->activeInHierarchy() && piece->CompareTag("CharacterPiece")) pieces.push_back(piece);
  for (platform::GameObject* piece : pieces) RemoveCharacterPiece(piece);
  enemySpawnLevels.clear();
}

// One model is made per distinct level: GetCharacterTemplate records each level it serves, so a
// queue of 2, 2, 3 makes two models. They go in through PoolCharacter, not ReturnCharacter,
// because they were never counted as worn.
void CharacterManager::PreInstantinateCharacters() {
  for (const int level : enemySpawnLevels) {
    if (Extensions::Contains(instantiatedCharacterLevels, level)) continue;
    PoolCharacter(level, GetCharacterTemplate(level));
  }
}

void CharacterManager::CleanCharacterPool() {
  const Gamification* game = Game();
  if (!game) return;
  // Levels too weak to be needed any more lose their spare models: with a difficulty level of 8
  // and a weak range of 3, everything below 5 is destroyed. Models being worn are not in the pool
  // and are not touched.
  const int limit = game->leagueDifficultyLevel() - game->maxWeakRange();
  for (auto& [level, models] : characterPool) {
    if (level >= limit || models.empty()) continue;
    for (platform::GameObject* model : models) platform::Destroy(*model);
    models.clear();
  }
}

// ---- entries ----

glm::vec3 CharacterManager::PlayerPosition() const {
  if (player) return player->rigidBody ? player->rigidBody->position() : player->transform().position();
  const Gamification* game = Game();
  return game ? game->playerPos() : glm::vec3(0.0f);
}

glm::vec3 CharacterManager::PlayerHeading() const {
  return player ? player->targetDir() : glm::vec3(0.0f, 0.0f, 1.0f);
}

// A point 20 units ahead of the player is swung 45 degrees about the player to a random side, and
// a ray from there back to the player finds where the detector begins. If that edge lies 12 units
// from the player, the entry is placed at 14, just out of the detector's reach. When no edge is
// met the result is the origin.
glm::vec3 CharacterManager::PassByPoint() const {
  const glm::vec3 playerPos = PlayerPosition();
  const glm::vec3 ahead = playerPos + PlayerHeading() * kPassByLead;
  const glm::vec3 origin =
      Utilities::RotateAroundPoint(ahead, playerPos, Utilities::fiftyPercent() ? kPassByTurn : -kPassByTurn);
  glm::vec3 edge;
  if (!DetectorEdge(origin, playerPos, edge)) return glm::vec3(0.0f);
  const glm::vec3 out = edge - playerPos;
  return playerPos + Unit(out) * (glm::length(out) + kOutsideDetector);
}

// The point lies straight on the player's course, so an opponent placed there is met head-on if
// the player keeps going.
glm::vec3 CharacterManager::DirectApproachPoint() const {
  const Gamification* game = Game();
  const float spawnRange = game ? game->gameSettings().character().spawnRange : 0.0f;
  return PlayerPosition() + PlayerHeading() * spawnRange;
}

void CharacterManager::SpawnEnemy() {
  Gamification* game = Game();
  // The last one waiting never enters; the match rules still count it.
  if (!game || game->participants().size() == 1) return;
  if (enemySpawnLevels.empty() || behaviours.empty()) {
    // The spawn timer stays due while the queues are empty, so this branch is reached on every
    // frame. The flag limits the warning to one per match, and PrepareForMatch clears it.
    if (!logOfEmptyQueues_)
      platform::Log::Warning("CharacterManager: no level or behaviour left for the next opponent; none enters");
    logOfEmptyQueues_ = true;
    return;
  }
  int level = Extensions::RemoveFirst(enemySpawnLevels);
  const int playerLevel = game->playerLevel();
  const int target = game->TargetPoint(level);
  const int playerPoints = game->currentCollection();
  int points = 0;
  // Points are drawn to suit the level. With a target of 20, a lower-level opponent starts with 5
  // to 15 points and a higher-level one with 0 to 5. On equal levels points decide who wins a
  // fight, so there the league's difficulty sets how often the opponent is given more than the
  // player has.
  if (level < playerLevel) {
    points = static_cast<int>(std::nearbyint(platform::Random::Range(0.25f, 0.75f) * static_cast<float>(target)));
  } else if (level > playerLevel) {
    points = static_cast<int>(std::nearbyint(platform::Random::Range(0.0f, 0.25f) * static_cast<float>(target)));
  } else if (Utilities::possibility() <= game->leagueData().difficulty) {
    points = platform::Random::Range(playerPoints + 1, target);  // stronger than the player
  } else {
    points = platform::Random::Range(0, playerPoints);  // weaker
  }

  // The behaviour goes to the back of the queue at once, so the list cycles and never runs dry. It
  // also means that an entry that finds no place is tried again with the next behaviour.
  EnemyBehaviour behaviour = behaviours.front();
  behaviours.erase(behaviours.begin());
  behaviours.push_back(behaviour);

  glm::vec3 spawnPos(0.0f);
  glm::vec3 targetPos(0.0f);
  // Stands in for a chaser that cannot be used. It replaces the behaviour as well as the place,
  // since CreateEnemy would otherwise still set the opponent on the player. The queue keeps its
  // chaser entry for a later turn.
  const auto fallBack = [&] {
    if (Utilities::fiftyPercent()) {
      behaviour = EnemyBehaviour::DirectApproach;
      spawnPos = DirectApproachPoint();
    } else {
      behaviour = EnemyBehaviour::PassBy;
      spawnPos = PassByPoint();
    }
  };
  switch (behaviour) {
    case EnemyBehaviour::PassBy:
      spawnPos = PassByPoint();
      break;
    case EnemyBehaviour::DirectApproach:
      spawnPos = DirectApproachPoint();
      break;
    case EnemyBehaviour::Chaser: {
      // The player is hunted by one chaser at a time.
      if (player && player->chaser) {
        fallBack();
        break;
      }
      if (level <= playerLevel) {
        // A chaser must be able to win: take the first stronger level that is waiting.
        const auto stronger = std::find_if(enemySpawnLevels.begin(), enemySpawnLevels.end(),
                                           [&](int waiting) { return waiting > playerLevel; });
        if (stronger == enemySpawnLevels.end()) {
          fallBack();
          break;
        }
        // The drawn level trades places with the stronger one. With the player at 4, a drawn 3 and
        // 2, 6, 5 waiting, the chaser takes 6 and the queue becomes 3, 2, 5, so no level is lost.
        const int weaker = level;
        level = *stronger;
        // Erasing has to come before inserting, because an insertion at the front would make the
        // iterator invalid.
        enemySpawnLevels.erase(stronger);
        enemySpawnLevels.insert(enemySpawnLevels.begin(), weaker);
      }
      const glm::vec3 playerPos = PlayerPosition();
      const glm::vec3 ahead = DirectApproachPoint();
      glm::vec3 edge;
      if (DetectorEdge(ahead, playerPos, edge)) {
        // The point ahead is turned 45 degrees about the detector's edge, so the chaser comes in
        // at a slant. Its first run goes from there through that edge and on, 40 units in all,
        // which brings it into the player's detector.
        spawnPos = Utilities::RotateAroundPoint(ahead, edge, kChaserTurn);
        targetPos = spawnPos + Unit(edge - spawnPos) * kChaserRun;
      }
      break;
    }
    default:
      break;
  }

  spawnPos = CheckSpawnPos(spawnPos);
  // The marker is returned unchanged by CheckSpawnPos, so an exact comparison is enough.
  if (spawnPos == kNoPlace) {
    enemySpawnLevels.insert(enemySpawnLevels.begin(), level);  // tried again next frame
    return;
  }
  const glm::vec3 playerPos = PlayerPosition();
  // Zero means that no first run has been chosen yet. The player's position is turned about the
  // entry point, so the opponent heads past the player and not at it: from 30 units away, a turn
  // of 12 degrees passes about 6 units to the side and one of 30 degrees passes 15.
  if (targetPos == glm::vec3(0.0f)) {
    const float turn = platform::Random::Range(kFirstRunMinTurn, kFirstRunMaxTurn);
    targetPos = Utilities::RotateAroundPoint(playerPos, spawnPos, Utilities::fiftyPercent() ? turn : -turn);
  }
  // The height is taken from the player, which puts both on the same plane whatever height the
  // spawn geometry produced.
  CreateEnemy(std::clamp(level, 1, game->maxCharacterLevel()), points, {spawnPos.x, playerPos.y, spawnPos.z},
              targetPos, behaviour);
  nextSpawnTime = game->enemySpawnTime();
}

glm::vec3 CharacterManager::CheckSpawnPos(glm::vec3 spawnPos) const {
  const Gamification* game = Game();
  // Without Gamification the ring has size 0, so no place counts as inside it and the result is
  // kNoPlace.
  const float ring = game ? game->arenaSqrRadius() : 0.0f;
  const glm::vec3 playerPos = PlayerPosition();
  const std::uint32_t environment = platform::LayerMask::GetMask({"Environment"});
  for (int attempt = 0; attempt < kSpawnAttempts; ++attempt) {
    if (flat::SqrLength(spawnPos) >= ring) continue;
    platform::RaycastHit hit;
    // A sphere is dropped from 10 units above the place. Only something tagged as an obstacle
    // blocks it; other parts of the environment, such as plain ground, may be hit without harm.
    const bool blocked = platform::Physics::SphereCast(spawnPos + glm::vec3(0, kSpawnProbeHeight, 0),
                                                       kSpawnProbeRadius, {0, -1, 0}, hit, kSpawnProbeHeight,
                                                       environment) &&
                         hit.collider() && hit.collider()->CompareTag("Obstacle");
    if (!blocked) return spawnPos;
    platform::Log::Info("Spawn Hit Obstacle");
    // Turning about the player keeps the chosen distance from the player. It can carry the place
    // out of the ring, so the next pass tests both conditions again.
    spawnPos = Utilities::RotateAroundPoint(spawnPos, playerPos, platform::Random::Range(-kSpawnDodge, kSpawnDodge));
  }
  return kNoPlace;
}

Enemy& CharacterManager::BuildPlainEnemy(platform::GameObject& root, float senseRadius) {
  auto& body = root.AddComponent<platform::Rigidbody>();
  // These are the same limits that Character::setIsFrozen(false) restores, so a plain opponent
  // moves alike before and after being frozen.
  body.setConstraints(platform::RigidbodyConstraints::FreezePositionY | platform::RigidbodyConstraints::FreezeRotationX |
                      platform::RigidbodyConstraints::FreezeRotationZ);
  AddSenseVolume(root, senseRadius);
  // The child starts empty: WearModel hangs each level's model under it, so models can change
  // without touching the root that carries the physics body.
  platform::GameObject& model = platform::GameObject::Create("Body", &root.transform());
  Enemy& enemy = root.AddComponent<Enemy>();
  enemy.side = CharacterSide::Enemy;
  enemy.rigidBody = &body;
  enemy.body = &model.transform();
  return enemy;
}

Enemy& CharacterManager::MakeEnemy() {
  platform::Transform* parent = enemyContainer ? enemyContainer : &transform();
  if (enemyTemplate) {
    platform::GameObject& made = enemyTemplate.InstantiateIn(gameObject().scene(), parent);
    if (Enemy* enemy = made.GetComponent<Enemy>()) return *enemy;
    platform::Log::Error("CharacterManager: the opponent template has no Enemy; a plain one is used");
  }
  // The radius is copied into a local so that the builder captures a value and not this manager.
  const float radius = senseRadius;
  const platform::Prefab plain("Enemy", [radius](platform::GameObject& root) { BuildPlainEnemy(root, radius); });
  return *plain.InstantiateIn(gameObject().scene(), parent).GetComponent<Enemy>();
}

Enemy& CharacterManager::CreateEnemy(int level, int collected, const glm::vec3& pos, const glm::vec3& targetPos,
                                     EnemyBehaviour behaviour) {
  Gamification* game = Game();
  Enemy* enemy = nullptr;
  if (!enemyPool.empty()) {
    enemy = Extensions::RemoveFirst(enemyPool);
    enemy->gameObject().SetActive(true);
  } else {
    enemy = &MakeEnemy();
    enemy->gameObject().setTag("Enemy");
    enemy->side = CharacterSide::Enemy;
  }
  // New and reused opponents are both reset, ahead of all the values below, so that the reset
  // cannot wipe them out.
  enemy->Reset();
  enemy->isLastFive = game && game->participants().size() < kLastFiveLimit;

  enemy->transform().SetParent(enemyContainer ? enemyContainer : &transform());
  enemy->transform().setPosition(pos);
  // The body is moved along with the transform because the game reads the body's position first
  // wherever there is one.
  if (enemy->rigidBody) enemy->rigidBody->setPosition(pos);
  // The level has to be set before the points, since setCollectedCount compares them with the
  // current level's target. Fifteen points given while a reused opponent still had a level with a
  // target of 10 would raise that level instead of being stored.
  enemy->setLevel(level);
  enemy->setCollectedCount(collected);
  enemy->nickname = game ? game->GetNickname() : std::string();
  enemy->spawnTime = platform::Time::time();
  // SetTarget takes a place to run to, while setTarget, used below, names a character to hunt.
  enemy->SetTarget(targetPos);
  enemies.push_back(enemy);

  if (behaviour == EnemyBehaviour::Chaser && player) {
    if (Config::isEasyChase())
      enemy->potentialTarget = player;  // the chase starts when it senses the player
    else
      enemy->setTarget(player);
  }
  // The guided match holds its opponent until the step's message is closed.
  if (Config::matchTutorialActive) {
    enemy->speedMultiplier = 0;
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->currentEnemy = enemy;
  }
  if (uiController) uiController->CreatePowerBar(*enemy);
  return *enemy;
}

void CharacterManager::RemoveEnemy(Enemy* enemy) {
  if (!enemy) return;
  // This changes the live list, so callers that walk it must work from a copy or a separate list,
  // as Cull and PrepareForRestart do.
  Extensions::Remove(enemies, enemy);
  enemy->PoolCharacter();
  // A removed opponent hunts nobody, whoever it was chasing.
  if (enemy->target()) enemy->setTarget(nullptr);
  // The check allows an opponent to be removed twice. Listed twice, it would later be handed out
  // as two opponents.
  if (!Extensions::Contains(enemyPool, enemy)) enemyPool.push_back(enemy);
  // An eliminated opponent arrives here in Die, and its next life must not begin dead. Its model
  // has already gone back, so no animation is played.
  enemy->setState(CharacterState::Idle);
  enemy->gameObject().SetActive(false);
  // Its power bar goes back to the screen controller's pool, which recounts those still
  // in the match; without a screen the count is refreshed for whoever shows it.
  if (uiController)
    uiController->PoolPowerBar(*enemy);
  else if (Bus())
    Bus()->SendEvent(UIRefreshType::ParticipantCount);
  // This comes last, when the opponent is off the live list and the displays have been refreshed,
  // because the check may find that the match is decided.
  if (Gamification* game = Game()) game->CheckLastOneStanding();
}

// ---- level models ----

platform::GameObject* CharacterManager::GetCharacterForValue(CharacterSide side, int level) {
  // Sources are tried from cheapest to dearest: a model returned earlier, one made before play,
  // and only then a new one made on the spot.
  platform::GameObject* model = GetCharacterFromPool(level);
  if (!model) model = TakeMadeAhead(level);
  if (!model) model = GetCharacterTemplate(level);
  if (!model) return nullptr;
  model->setTag(side == CharacterSide::Enemy ? "Enemy" : "Player");
  // The model is counted as worn, and the peak remembers the most worn at once: with 2 out and a
  // peak of 2, both become 3. MakeModelsAhead uses the peak to size the stock for later matches.
  // Levels outside the counted range have no record and are skipped.
  if (ModelCount* count = CountOf(level)) count->peak = std::max(count->peak, ++count->out);
  return model;
}

platform::GameObject* CharacterManager::TakeMadeAhead(int level) {
  ModelCount* count = CountOf(level);
  if (!count || count->madeAhead.empty()) return nullptr;
  platform::GameObject* model = count->madeAhead.back();
  count->madeAhead.pop_back();
  // It wakes here, at the origin, as the model made now in its place would have.
  model->transform().SetParent(&transform());
  model->transform().setPosition(glm::vec3(0.0f));
  model->SetActive(true);
  if (!Extensions::Contains(instantiatedCharacterLevels, level)) instantiatedCharacterLevels.push_back(level);
  return model;
}

namespace {
constexpr std::size_t kFollowersRoom = 4;  // a collider and a body, with room to spare
}  // namespace

void CharacterManager::MakeModelsAhead() {
  const Gamification* game = Game();
  if (!game) return;
  // Enough for this match's entries at each level, or for the most worn at once before,
  // made before play: used only where a model would otherwise be made during it.
  for (ModelCount& count : modelCounts_) count.entering = 0;
  for (const int level : enemySpawnLevels)
    if (ModelCount* count = CountOf(level)) ++count->entering;
  instantiatedCharacterLevels.reserve(kCountedLevels);
  std::vector<platform::Collider*> colliders;
  for (int level = 0; level < kCountedLevels; ++level) {
    ModelCount& count = modelCounts_[static_cast<std::size_t>(level)];
    const std::size_t wanted = std::max(count.peak, count.entering);
    if (wanted == 0) continue;
    const platform::Prefab& model = game->GetTemplate(level);
    if (!model) continue;
    // Room is made for the returned models too, so that putting them back during play does not
    // make the list grow.
    characterPool[level].reserve(wanted);
    count.madeAhead.reserve(wanted);
    // Models already there count towards the goal, wherever they are: with 5 wanted, 1 made ahead,
    // 2 pooled and 1 worn, a single one is added.
    while (count.madeAhead.size() + characterPool[level].size() + count.out < wanted) {
      if (!aheadParent_) {
        aheadParent_ = &platform::GameObject::Create("ModelsMadeAhead", &transform());
        aheadParent_->SetActive(false);
      }
      // Under an inactive parent its components sleep until it is worn.
      platform::GameObject& made = model.InstantiateIn(gameObject().scene(), &aheadParent_->transform());
      made.setName(model.name());
      // The model is switched off itself as well, so moving it out from under the sleeping parent
      // does not wake it; TakeMadeAhead does that at a time of its choosing.
      made.SetActive(false);
      // Its colliders follow their transforms once awake: the room for that is made now.
      colliders.clear();
      made.GetComponentsInChildren<platform::Collider>(colliders, true);
      for (platform::Collider* collider : colliders) collider->transform().ReserveFollowers(kFollowersRoom);
      count.madeAhead.push_back(&made);
    }
  }
}

// Each call makes a new model from the level's template and does not hand out the template itself.
// The result is null when the level has none, and the character then wears nothing.
platform::GameObject* CharacterManager::GetCharacterTemplate(int level) {
  const Gamification* game = Game();
  if (!game) return nullptr;
  const platform::Prefab& model = game->GetTemplate(level);
  if (!model) return nullptr;
  platform::GameObject& made = model.InstantiateIn(gameObject().scene(), &transform());
  made.transform().setPosition(glm::vec3(0.0f));
  made.setName(model.name());
  if (!Extensions::Contains(instantiatedCharacterLevels, level)) instantiatedCharacterLevels.push_back(level);
  return &made;
}

platform::GameObject* CharacterManager::GetCharacterFromPool(int level) {
  // A lookup with find leaves the map as it is, where the index operator would add an empty entry
  // for each level asked about.
  const auto found = characterPool.find(level);
  if (found == characterPool.end() || found->second.empty()) return nullptr;
  return Extensions::RemoveFirst(found->second);
}

// The counterpart of GetCharacterForValue: a model lent there comes back here, so that the count
// of worn ones stays right. The test keeps that count from dropping below zero.
void CharacterManager::ReturnCharacter(int level, platform::GameObject* character) {
  if (ModelCount* count = CountOf(level); count && count->out > 0) --count->out;
  PoolCharacter(level, character);
}

void CharacterManager::PoolCharacter(int level, platform::GameObject* character) {
  std::vector<platform::GameObject*>& models = characterPool[level];
  // A model listed twice could be lent to two characters at once, so a repeated return is ignored.
  if (!character || Extensions::Contains(models, character)) return;
  models.push_back(character);
  character->SetActive(false);
  // The model is taken off its wearer's body, so it no longer moves with or depends on that
  // character.
  character->transform().SetParent(&transform());
}

// ---- pieces ----

platform::GameObject& CharacterManager::MakePiece() {
  platform::GameObject* piece = nullptr;
  if (characterPieceTemplate) {
    piece = &characterPieceTemplate.InstantiateIn(gameObject().scene(), &transform());
  } else {
    const float radius = pieceRadius;
    const platform::Prefab plain("CharacterPiece", [radius](platform::GameObject& root) {
      root.setTag("CharacterPiece");
      root.AddComponent<platform::Rigidbody>().setDrag(kPieceDrag);
      root.AddComponent<platform::SphereCollider>().setRadius(radius);
    });
    piece = &plain.InstantiateIn(gameObject().scene(), &transform());
  }
  // The layer is set for pieces from either source, so that a template does not have to carry it.
  piece->setLayer(FieldLayers::Piece());
  return *piece;
}

void CharacterManager::CreateCharacterPiece(int level, const glm::vec3& pos) {
  const Gamification* game = Game();
  if (!game) return;
  const int count = game->PieceCount(level);
  const float impulse = Config::matchTutorialActive ? kTutorialPieceImpulse : kPieceImpulse;
  for (int i = 0; i < count; ++i) {
    platform::GameObject* piece = nullptr;
    if (!characterPiecePool.empty()) {
      piece = Extensions::RemoveFirst(characterPiecePool);
      piece->SetActive(true);
    } else {
      piece = &MakePiece();
    }
    piece->transform().SetParent(&transform());
    // The upward part is fixed at 1 before normalising, so the vector is never zero and always
    // points up. At its flattest it is about (0.58, 0.58, 0.58), which starts a piece some 1.15
    // units above the given position; a vertical one starts 2 units above it.
    const glm::vec3 d = glm::normalize(
        glm::vec3(platform::Random::Range(-1.0f, 1.0f), 1.0f, platform::Random::Range(-1.0f, 1.0f)));
    const glm::vec3 at = pos + 2.0f * d;
    piece->transform().setPosition(at);
    if (auto* body = piece->GetComponent<platform::Rigidbody>()) {
      body->setPosition(at);
      body->setVelocity(glm::vec3(0.0f));  // a reused piece starts from rest
      body->setAngularVelocity(glm::vec3(0.0f));
      // Off the piece's centre, so that it also spins.
      body->AddForceAtPosition(impulse * d, Extensions::Rand(glm::vec3(0.0f)) / 5.0f, platform::ForceMode::Impulse);
    }
    // RemoveCharacterPiece erases the entry, so a reused piece is valued again here by the current
    // settings.
    if (!characterPiecePoints.contains(piece)) characterPiecePoints[piece] = game->gameSettings().progression().characterPiecePoint;
  }
}

int CharacterManager::RemoveCharacterPiece(platform::GameObject* enemyPiece) {
  if (!enemyPiece) return 0;
  int points = 0;
  if (const auto found = characterPiecePoints.find(enemyPiece); found != characterPiecePoints.end()) {
    points = found->second;
    // Erasing the entry means a piece pays once: a second removal finds nothing and returns 0.
    characterPiecePoints.erase(found);
  }
  enemyPiece->SetActive(false);
  if (!Extensions::Contains(characterPiecePool, enemyPiece)) characterPiecePool.push_back(enemyPiece);
  return points;
}

// ---- queries of other parts ----

glm::vec3 CharacterManager::GetBonusSpawnPosition() const {
  const Gamification* game = Game();
  // The bonus lies on the player's course, at least 8 units ahead and at most the arena's radius
  // away.
  const float reach = platform::Random::Range(kBonusMinDistance, game ? game->arenaRadius() : kBonusMinDistance);
  const glm::vec3 found = CheckSpawnPos(PlayerPosition() + PlayerHeading() * reach);
  return {found.x, 0.0f, found.z};
}

void CharacterManager::CalculatePlayerRanking() const {
  Gamification* game = Game();
  if (!game) return;
  // Level and points are packed into one number so that a plain sort ranks by level first: level 3
  // with 25 points gives 3025 and beats level 2 with 900, which gives 2900. This holds as long as
  // points stay below 1000.
  const int own = game->playerLevel() * 1000 + game->currentCollection();
  std::vector<int> scores{own};
  for (const Enemy* enemy : enemies) scores.push_back(enemy->level() * 1000 + enemy->collectedCount());
  std::sort(scores.begin(), scores.end(), std::greater<>());
  // The first equal score is the player's: a tie puts the player ahead.
  game->setMatchRanking(static_cast<int>(std::find(scores.begin(), scores.end(), own) - scores.begin()) + 1);
}

void CharacterManager::CreateMatchTutorialEnemy(bool isWeaker) {
  const glm::vec3 playerPos = PlayerPosition();
  if (isWeaker) {
    // A level-1 opponent off to the side, running away from the player.
    // The step is measured in the plane but taken along the straight line to the
    // centre, height included.
    const float fromCentre = flat::Length(playerPos);
    // The opponent is placed at a distance of 0.6 times the player's own distance from the centre,
    // turned 45 degrees off the line to it. A player at (10, 0, 0) gives (4, 0, 0), and turning
    // that about the player keeps the 6 units between them.
    const glm::vec3 between = platform::Vector3::MoveTowards(playerPos, glm::vec3(0.0f), 0.6f * fromCentre);
    const glm::vec3 spawnPos = Utilities::RotateAroundPoint(between, playerPos, 45.0f);
    // The destination continues the line from the player through the opponent, ten times that gap
    // further on, so it runs directly away.
    CreateEnemy(1, 0, spawnPos, spawnPos + (spawnPos - playerPos) * 10.0f, EnemyBehaviour::Runaway);
    return;
  }
  // A level-4 hunter from the side of the player away from the camera, twice the
  // camera's distance off, but no farther than the chase distance and inside the ring:
  // this camera stands far enough back that twice its distance lay outside the arena,
  // where the ring eliminated the hunter before it had set off.
  const platform::Camera* camera = platform::Camera::main();
  // Without a camera, a viewpoint 10 units behind the player along the z axis is used. The fixed
  // height set next also becomes the hunter's height further down.
  glm::vec3 view = camera ? camera->transform().position() : playerPos - glm::vec3(0.0f, 0.0f, 10.0f);
  view.y = 0.5f;
  const glm::vec3 behind = Utilities::RotateAroundPoint(view, playerPos, 180.0f);
  glm::vec3 offset = behind - playerPos;
  offset.y = 0.0f;
  const float length = flat::Length(offset);
  // A camera 4 units away in the plane puts the hunter at 8, while one 8 units away would give 16
  // and is held to 10.5.
  if (length > 1e-5f) offset *= std::min(2.0f, kTutorialChaseDistance / length);
  glm::vec3 spawnPos = playerPos + offset;
  spawnPos.y = behind.y;
  const Gamification* game = Game();
  const float ringRoom = game ? game->arenaRadius() - kTutorialRingMargin : 0.0f;
  // Only x and z shrink, so the hunter keeps its direction from the centre and its height. With a
  // radius of 20 it starts no more than 17 units out; when there is no room to measure, the place
  // is left as it is.
  if (const float fromCentre = flat::Length(spawnPos); ringRoom > 0 && fromCentre > ringRoom) {
    spawnPos.x *= ringRoom / fromCentre;
    spawnPos.z *= ringRoom / fromCentre;
  }
  CreateEnemy(4, 0, spawnPos, playerPos, EnemyBehaviour::Chaser);
}

}  // namespace Quillon
