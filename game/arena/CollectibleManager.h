#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/arena/ArenaTypes.h"
#include "game/config/CollectibleData.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Singleton.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Quillon {

class Bonus;
class Collectible;
class GridCell;

// The field of collectibles and bonuses: a hexagonal grid of candidate places, the live
// collectibles indexed by distance band so the ring only tests the band it is passing,
// and pools for everything that appears and disappears during play.
class CollectibleManager : public platform::Component, public platform::Singleton<CollectibleManager> {
 public:
  static constexpr int kRefillThreshold = 9;
  static constexpr float kPrepareDelay = 0.2f;
  static constexpr float kFxDuration = 2.0f;

  // ---- scene values ----
  platform::Prefab cellTemplate;         // empty: a plain trigger cell is made
  platform::Prefab collectibleTemplate;  // empty: a plain body-less collectible is made
  platform::Prefab eliminateFxTemplate;
  std::array<platform::Prefab, 2> bonusTemplates;  // by bonus type - 1
  // Bodies by the template name the game settings give a collectible type.
  std::map<std::string, platform::Prefab> bodyTemplates;
  platform::Transform* collectibleContainer = nullptr;  // empty: made at creation
  platform::Transform* collectiblePoolContainer = nullptr;
  platform::Transform* bodyPoolContainer = nullptr;
  float marginRate = 0.2f;
  float cellRadius = 5;
  float emptyRate = 0.25f;
  float sectorWidth = 10;
  float collectibleRadius = 2;
  bool canSpawnBonus = false;
  bool buildCells = true;
  bool showMarkers = false;
  platform::Prefab markerTemplate;
  // Where the next bonus goes; (0, 0, 0) means no place found. Empty: the character
  // manager's place ahead of the player.
  std::function<glm::vec3()> bonusSpawnPosition;

  // ---- state ----
  int currentSector = 0;
  float cellWidth = 0;
  float previousRadius = 0;
  std::vector<GridCell*> cells;
  std::vector<std::vector<glm::vec3>*> positions;  // the live cells' own lists
  std::vector<Collectible*> staticCollectibles;
  std::vector<Collectible*> movingCollectibles;
  std::vector<Collectible*> garbage;
  std::vector<platform::GameObject*> eliminateFxPool;
  std::map<BonusType, std::vector<Bonus*>> bonusPool;
  std::vector<Bonus*> activeBonuses;
  std::vector<BonusType> bonusBox;
  std::vector<Collectible*> collectiblePool;
  std::map<CollectibleType, std::vector<platform::GameObject*>> bodyPool;
  std::map<int, std::vector<Collectible*>> sectors;
  bool isReady = false;
  float bonusSpawnFreq = 0;
  float nextBonusSpawnTime = 0;
  int count = 0;
  std::uint32_t positionAvailabilityMask = 0;
  std::vector<glm::vec3> extraSpawnPositions;

  float radius() const;
  float usableRadius() const { return radius() * (1 - marginRate); }
  float arenaCheckRadius() const;
  int remainingCount() const { return static_cast<int>(staticCollectibles.size() + movingCollectibles.size()); }

  void Awake() override;
  void Start() override;
  void Update() override;

  platform::Routine PrepareForMatch();
  void PrepareForRestart();
  void BonusWasCollected();

  void Build(float radius);
  void Resize(float radius);
  // Answers how many were placed: fewer than asked when the free places run out.
  int SpawnCollectibles(int amount);
  Collectible& SpawnCollectible(const glm::vec3& pos);
  void AttemptSpawnCollectible();
  Bonus* SpawnBonus(const glm::vec3& pos);
  void PoolBonus(Bonus* bonus);
  void PoolCollectible(Collectible* collectible);
  platform::GameObject* GetBody(CollectibleType type);
  platform::GameObject* MakeBody(CollectibleType type);
  // At a match's start: enough idle bodies of each type for the most that were out at once.
  void TopUpBodies();
  // At a match's start: the distance bands made, with room for the field.
  void ReserveSectors();
  platform::GameObject* GetPooledBody(CollectibleType type);
  void PoolBody(CollectibleType type, platform::GameObject* body);
  void MarkForElimination(Collectible* collectible);
  // Shown for kFxDuration seconds, timed by the update rather than a routine so that a
  // death costs no allocation.
  void ShowEliminateFx(const glm::vec3& pos);
  void SetColletibleSector(Collectible* collectible);
  void RegisterAction(Collectible* collectible);
  bool CheckPositionAvailability(const glm::vec3& pos) const;
  bool CheckPositionAvailability(const glm::vec3& pos, float castRadius) const;

  // The 24 places of a cell around its centre, for cell radius r.
  static std::array<glm::vec3, 24> SamplePoints(float r);

 private:
  bool PlayIsRunning() const;
  void TakeOffSector(Collectible* collectible);
  platform::Transform* Container(const char* name);

  void HideExpiredFx();

  struct ShownFx {
    platform::GameObject* fx;
    float hideTime;
  };
  std::vector<ShownFx> shownFx_;
  static constexpr std::size_t kCollectibleTypes = 2;  // None and Chicken
  struct BodyCount {
    std::size_t out = 0;   // taken and not yet given back
    std::size_t peak = 0;  // the most out at once
  };
  std::array<BodyCount, kCollectibleTypes> bodyCounts_{};
  bool refilling_ = false;  // a refill reuses a recorded place and records none
};

}  // namespace Quillon
