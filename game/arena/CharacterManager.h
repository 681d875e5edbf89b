#pragma once

#include <array>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "game/arena/ArenaTypes.h"
#include "game/arena/EnemyBehaviour.h"
#include "game/core/EventTypes.h"
#include "game/util/InsertionOrderedMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Singleton.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Quillon {

class Enemy;
class Player;
class UIController;

// Brings opponents into the arena and takes them out again: when one enters, at which
// level, with how many points and behaviour, where it enters and where it first runs.
// It keeps the pools of opponents, level models and character pieces, removes the
// opponents the player can no longer meet, ranks the player at the end of a death
// match and places the guided match's scripted opponents. Nothing it makes is
// destroyed during play, except pooled models of levels no league can produce again.
class CharacterManager : public platform::Component, public platform::Singleton<CharacterManager> {
 public:
  // CheckSpawnPos's answer when no place was found.
  static constexpr glm::vec3 kNoPlace{0.0f, -1.0f, 0.0f};
  // Opponents seen and lost, or never seen and far away, must have been in the arena
  // this long before they may be culled.
  static constexpr float kCullGraceTime = 5.0f;

  Player* player = nullptr;  // the scene's player when not set
  platform::Transform* enemyContainer = nullptr;  // the manager itself when not set
  UIController* uiController = nullptr;  // draws the opponents' power bars when the scene has a screen
  platform::Prefab enemyTemplate;           // plain opponents when empty
  platform::Prefab characterPieceTemplate;  // plain pieces when empty
  // Sizes of the plain opponent's sensing volume and of a plain piece.
  float senseRadius = 6;
  float pieceRadius = 0.4f;

  std::vector<Enemy*> enemies;  // live opponents, in order of entry
  float nextSpawnTime = 0;
  float nextFakeRemoveTime = 0;
  std::vector<Enemy*> enemyPool;
  std::map<int, std::vector<platform::GameObject*>> characterPool;  // idle level models by level
  // Pieces lying in the arena with their points, in the order they were dropped.
  InsertionOrderedMap<platform::GameObject*, int> characterPiecePoints;
  std::vector<platform::GameObject*> characterPiecePool;
  std::vector<int> instantiatedCharacterLevels;
  std::vector<EnemyBehaviour> behaviours;  // of the coming entries, used in turn
  std::vector<int> enemySpawnLevels;       // of the coming entries, first first

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void PrepareForMatch();
  void PrepareEndingMatch(GameEventType reason);
  void PrepareForRestart();
  void PreInstantinateCharacters();
  void CleanCharacterPool();

  void SpawnEnemy();
  // The point itself, or turned about the player away from an obstacle; kNoPlace when
  // it lies outside the ring or every turn met an obstacle.
  glm::vec3 CheckSpawnPos(glm::vec3 spawnPos) const;
  Enemy& CreateEnemy(int level, int collected, const glm::vec3& pos, const glm::vec3& targetPos,
                     EnemyBehaviour behaviour);
  void RemoveEnemy(Enemy* enemy);

  platform::GameObject* GetCharacterForValue(CharacterSide side, int level);
  platform::GameObject* GetCharacterTemplate(int level);
  platform::GameObject* GetCharacterFromPool(int level);
  void PoolCharacter(int level, platform::GameObject* character);
  // A worn model given back by its character.
  void ReturnCharacter(int level, platform::GameObject* character);

  void CreateCharacterPiece(int level, const glm::vec3& pos);
  // Answers the piece's points (0 for one without).
  int RemoveCharacterPiece(platform::GameObject* enemyPiece);

  // A free point ahead of the player on the ground; the origin when there is none.
  glm::vec3 GetBonusSpawnPosition() const;
  void CalculatePlayerRanking() const;
  void CreateMatchTutorialEnemy(bool isWeaker);
  // What every opponent is: a body free in the ground plane, a sense volume, a "Body"
  // transform that wears the level's model, and the Enemy itself. Scenes add looks.
  static Enemy& BuildPlainEnemy(platform::GameObject& root, float senseRadius);

 private:
  void Cull();
  Enemy& MakeEnemy();
  platform::GameObject& MakePiece();
  glm::vec3 PlayerPosition() const;
  glm::vec3 PlayerHeading() const;
  glm::vec3 PassByPoint() const;
  glm::vec3 DirectApproachPoint() const;
  bool logOfEmptyQueues_ = false;  // said once per match that no more opponents can enter
  std::vector<Enemy*> cullCandidates_;  // kept between frames, so culling does not allocate

  // Models made at a match's start for the moments play would otherwise make one (a
  // level's pool empty): per level, with the models worn now and the most worn at once.
  struct ModelCount {
    std::size_t out = 0;
    std::size_t peak = 0;
    std::size_t entering = 0;  // this match's opponents entering at the level
    std::vector<platform::GameObject*> madeAhead;
  };
  static constexpr int kCountedLevels = 128;
  std::array<ModelCount, kCountedLevels> modelCounts_{};
  platform::GameObject* aheadParent_ = nullptr;  // inactive: what it holds sleeps
  ModelCount* CountOf(int level) {
    return level >= 0 && level < kCountedLevels ? &modelCounts_[static_cast<std::size_t>(level)] : nullptr;
  }
  void MakeModelsAhead();
  platform::GameObject* TakeMadeAhead(int level);
};

}  // namespace Quillon
