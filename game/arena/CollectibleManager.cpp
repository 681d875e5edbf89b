/*
 * Fills the arena with collectibles, removes those the closing ring leaves outside, refills the
 * middle when few remain and hands out bonuses over the match. Start lays a hexagonal grid of
 * cells whose sample points are the places to spawn at, and PrepareForMatch then populates it.
 * Still collectibles are indexed by distance band and fleeing ones kept in a separate list, so
 * Update tests few of them against the ring. Collectibles report state changes through
 * RegisterAction and MarkForElimination; the dead wait in a garbage list until Update pools them.
 * Collectibles, bodies, bonuses and effects are reused through pools.
 */
#include "game/arena/CollectibleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <glm/geometric.hpp>

#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/FieldLayers.h"
#include "game/arena/GridCell.h"
#include "game/config/Config.h"
#include "game/core/Gamification.h"
#include "game/util/Extensions.h"
#include "game/util/Utilities.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace Quillon {

namespace {
constexpr float kCastHeight = 10;
constexpr float kRayLength = 20;
// Casts start 10 above the place. The ray of 20 therefore ends 10 below it, while the swept sphere
// stops with its centre at the place's own height.
constexpr float kSphereCastLength = 10;
const glm::vec3 kDown{0, -1, 0};
const std::array<glm::vec3, 3> kGuidedPlaces{{{-2.5f, 0, 4.5f}, {-4.5f, 0, 2.5f}, {-5.5f, 0, 4.5f}}};

float SqrFromOrigin(const glm::vec3& p) { return glm::dot(p, p); }
// Pads to three digits: 7 gives "007", while 1234 keeps its four.
std::string Numbered(const char* prefix, std::size_t n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03zu", n);
  return std::string(prefix) + digits;
}
}  // namespace

void CollectibleManager::Awake() {
  ClaimInstance();
  // A container already set is kept; a missing one is made as a child of the manager.
  if (!collectibleContainer) collectibleContainer = Container("Collectibles");
  if (!collectiblePoolContainer) collectiblePoolContainer = Container("CollectiblePool");
  if (!bodyPoolContainer) bodyPoolContainer = Container("BodyPool");
}

platform::Transform* CollectibleManager::Container(const char* name) {
  return &platform::GameObject::Create(name, &transform()).transform();
}

float CollectibleManager::radius() const {
  const Gamification* game = Gamification::Instance();
  return game ? game->radius() : 0;
}

// The answer is a squared radius, to be compared with squared distances, and 0 when there is no
// game.
float CollectibleManager::arenaCheckRadius() const {
  const Gamification* game = Gamification::Instance();
  return game ? game->arenaSqrRadius() : 0;
}

void CollectibleManager::Start() {
  positionAvailabilityMask = 1u << FieldLayers::Character() | 1u << FieldLayers::Environment();
  // Cells already listed get their manager here; those that Build makes get it there.
  for (GridCell* cell : cells) cell->manager = this;
  const float usable = usableRadius();
  const float fillRate = Gamification::Instance() ? Gamification::Instance()->gameSettings().collectibleFillRate : 0;
  const float pi = std::numbers::pi_v<float>;
  // The area of the usable disc divided by that of one collectible, times the fill rate. With a
  // usable radius of 20, a collectible radius of 0.5 and a rate of 0.1 that is 1600 * 0.1 = 160.
  count = static_cast<int>(
      std::nearbyint(usable * usable * pi / (collectibleRadius * collectibleRadius * pi) * fillRate));
  extraSpawnPositions.reserve(64);
  shownFx_.reserve(64);
  garbage.reserve(64);
  // The grid must exist before Resize, which switches cells on or off and gathers the spawn places
  // from those inside.
  if (buildCells) Build(radius());
  Resize(usable);
  isReady = true;
}

// Cuts a hexagon with corners r from its centre into 24 equal triangles and answers their centres,
// so the places are spread evenly. The base array covers one sixth of the hexagon, and turning it
// by 60 degrees five times gives the rest. For r = 4 the base points lie at z = -1.15, -2.31 and
// twice -2.89, the last two at x = 1 and -1.
std::array<glm::vec3, 24> CollectibleManager::SamplePoints(float r) {
  const float c = 2 * r * (std::sqrt(3.0f) / 2);
  const float q = r * 0.25f * (1 / std::sqrt(3.0f));
  const std::array<glm::vec3, 4> base{{{0, 0, q - c / 4}, {0, 0, -c / 4 - q}, {r / 4, 0, q - c / 2}, {-r / 4, 0, q - c / 2}}};
  std::array<glm::vec3, 24> points{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j)
      points[static_cast<std::size_t>(i * 4 + j)] =
          Utilities::RotateAroundPoint(base[static_cast<std::size_t>(j)], glm::vec3(0.0f), i * 60.0f);
  return points;
}

// Covers the square around the arena with hexagons, starting at the corner (-radius, radius) and
// going towards positive x and negative z. Cells outside the circle are made too; Resize switches
// them off.
void CollectibleManager::Build(float radius) {
  const float r = cellRadius;
  cellWidth = 2 * r;
  // Columns lie 3 cell radii apart and rows one hexagon height, c. For an arena radius of 20 and a
  // cell radius of 2 there are 8 columns and 13 rows, which with two cells at each step makes 208.
  const int cols = static_cast<int>(std::ceil(radius / (1.5f * cellWidth) * 2)) + 1;
  const float c = cellWidth * (std::sqrt(3.0f) / 2);
  const int rows = 2 * static_cast<int>(std::ceil(radius / c)) + 1;
  const glm::vec3 origin{-radius, 0, radius};
  const std::array<glm::vec3, 24> samples = SamplePoints(r);
  const int cellLayer = FieldLayers::GridCell();
  const platform::Prefab plainCell("GridCell", [r](platform::GameObject& root) {
    // The sphere reaches the hexagon's corners, so that no gap is left between cells, at the price
    // of overlapping its neighbours.
    auto& volume = root.AddComponent<platform::SphereCollider>();
    volume.setRadius(r);
    volume.setIsTrigger(true);
    root.AddComponent<GridCell>();
  });
  const platform::Prefab& model = cellTemplate ? cellTemplate : plainCell;
  cells.reserve(cells.size() + static_cast<std::size_t>(cols * rows * 2));
  for (int col = 0; col < cols; ++col)
    for (int row = 0; row < rows; ++row)
      for (int k = 0; k < 2; ++k) {
        platform::GameObject& object = model.Instantiate(&transform());
        object.setName(Numbered("GridCell-", cells.size()));
        object.setTag("GridCell");
        object.setLayer(cellLayer);
        const glm::vec3 centre = origin + glm::vec3(3 * r * col + k * 1.5f * r, 0, -c * row - k * c / 2);
        object.transform().setLocalPosition(centre);
        GridCell* cell = object.GetComponent<GridCell>();
        if (!cell) cell = &object.AddComponent<GridCell>();
        cell->manager = this;
        // A cell from a template may bring its own places; they are replaced. The new ones are
        // plain sums in the manager's space and are later used as world positions, which agrees
        // while the manager stands unturned and unscaled at the origin.
        cell->locations.clear();
        for (const glm::vec3& sample : samples) {
          cell->locations.push_back(centre + sample);
          if (showMarkers && markerTemplate) markerTemplate.Instantiate(centre + sample, glm::quat(1, 0, 0, 0), &object.transform());
        }
        // Room for the cell's own chickens and as many fleeing in, so that play rarely
        // grows the list.
        cell->collectibles.reserve(2 * cell->locations.size());
        cells.push_back(cell);
      }
  // Collectibles are placed by casting onto the cells right away, before any step.
  platform::Physics::SyncTransforms();
}

void CollectibleManager::Resize(float radius) {
  // The same radius as last time changes nothing, so cells added by hand after that are not picked
  // up until the radius differs.
  if (radius == previousRadius) return;
  previousRadius = radius;
  positions.clear();
  for (GridCell* cell : cells) {
    const bool inside = SqrFromOrigin(cell->transform().localPosition()) < radius * radius;
    cell->gameObject().SetActive(inside);
    // Holds a pointer to the cell's own list, not a copy, so a cell must outlive its entry here.
    if (inside) positions.push_back(&cell->locations);
  }
}

platform::Routine CollectibleManager::PrepareForMatch() {
  // The guided match gets its three fixed places and nothing else: no random filling and no
  // bonuses.
  if (Config::matchTutorialActive) {
    for (const glm::vec3& place : kGuidedPlaces) SpawnCollectible(place);
    co_await platform::WaitForFrame();
    co_return;
  }
  co_await platform::WaitForSeconds(kPrepareDelay);
  // Spawning goes first, because ReserveSectors sizes the bands by the number of collectibles then
  // listed.
  SpawnCollectibles(count);
  TopUpBodies();
  ReserveSectors();
  const Gamification* game = Gamification::Instance();
  const int n = game ? std::max(0, game->bonusCount()) : 0;
  bonusBox.clear();
  // Puts n of each type in the box, shuffles and keeps n. With n = 3 three are drawn from six, so
  // the mix varies and may even be all of one type.
  for (int i = 0; i < n; ++i) {
    bonusBox.push_back(BonusType::SpeedBooster);
    bonusBox.push_back(BonusType::Shield);
  }
  Extensions::Shuffle(bonusBox);
  bonusBox.resize(static_cast<std::size_t>(n));
  // Divides the match into n + 1 equal spans, so that no bonus is due right at the start or the
  // end: 120 s with 3 bonuses gives one every 30 s.
  bonusSpawnFreq = (game ? game->matchDuration() : 0) / static_cast<float>(n + 1);
  nextBonusSpawnTime = platform::Time::time() + bonusSpawnFreq;
}

void CollectibleManager::TopUpBodies() {
  // Made while the match starts rather than when play first needs that many: the most
  // bodies out at once so far, and a quarter more.
  for (std::size_t index = 0; index < bodyCounts_.size(); ++index) {
    const BodyCount& count = bodyCounts_[index];
    // A type that was never handed out gets no spare bodies.
    if (count.peak == 0) continue;
    const auto type = static_cast<CollectibleType>(index);
    auto& pool = bodyPool[type];
    // A peak of 40 gives 40 + 10 + 1 = 51. Bodies in use count towards it, so with 30 out the pool
    // is filled up to 21.
    const std::size_t wanted = count.peak + count.peak / 4 + 1;
    pool.reserve(wanted);
    while (pool.size() + count.out < wanted) {
      platform::GameObject* body = MakeBody(type);
      if (!body) break;
      body->SetActive(false);  // as a body given back waits
      pool.push_back(body);
    }
  }
}

void CollectibleManager::ReserveSectors() {
  // Every distance band out to twice the arena's radius (fleeing ones run past it), each
  // with room for the whole field: a collectible changing band during play moves in place.
  const std::size_t room = staticCollectibles.size() + movingCollectibles.size() + kRefillThreshold;
  // With a radius of 20 and bands 3 wide this is 14 + 1 = 15, so keys 0 to 15 are made ready. A
  // width of 0 leaves just band 0.
  const int bands = sectorWidth > 0 ? static_cast<int>(std::ceil(2 * radius() / sectorWidth)) + 1 : 0;
  for (int key = 0; key <= bands; ++key) sectors[key].reserve(room);
}

// Places up to the given number at random free sample points and answers how many found room,
// which may be fewer.
int CollectibleManager::SpawnCollectibles(int amount) {
  std::vector<std::vector<glm::vec3>> lists;
  lists.reserve(positions.size());
  // Works on copies, because places are erased as they are used and the cells' own lists have to
  // stay whole for the next call.
  for (const auto* list : positions) lists.push_back(*list);
  // Leaves a share of the cells bare, so the field has gaps: a rate of 0.2 with 100 cells drops 20
  // of them.
  const int emptied = static_cast<int>(std::nearbyint(emptyRate * static_cast<float>(lists.size())));
  for (int i = 0; i < emptied && !lists.empty(); ++i)
    lists.erase(lists.begin() + platform::Random::Range(0, static_cast<int>(lists.size())));

  // A place found taken stays taken for this whole call (nothing moves in between), so
  // it is remembered rather than tested again; when only such places are left, stop.
  std::vector<std::vector<char>> taken(lists.size());
  std::size_t open = 0;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    taken[i].assign(lists[i].size(), 0);
    open += lists[i].size();
  }
  int placed = 0;
  // open counts the places neither used nor found taken. Empty lists and taken places may be drawn
  // again and are skipped, and the loop ends once open reaches 0.
  while (placed < amount && open > 0) {
    const auto l = static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(lists.size())));
    if (lists[l].empty()) continue;
    const auto p = static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(lists[l].size())));
    if (taken[l][p]) continue;
    const glm::vec3 point = lists[l][p];
    if (!CheckPositionAvailability(point)) {
      taken[l][p] = 1;
      --open;
      continue;
    }
    // Both lists lose the same index, or the marks would no longer match their places. The erasing
    // also keeps a place from being used twice, since the availability test looks for characters
    // and environment, not for collectibles.
    lists[l].erase(lists[l].begin() + static_cast<std::ptrdiff_t>(p));
    taken[l].erase(taken[l].begin() + static_cast<std::ptrdiff_t>(p));
    --open;
    SpawnCollectible(point);
    ++placed;
  }
  return placed;
}

// Puts a pooled or new collectible near the given place, shifted by up to 0.5 along x and z so
// that the sample pattern does not show. The place is not tested here; a caller that cares does so
// first.
Collectible& CollectibleManager::SpawnCollectible(const glm::vec3& pos) {
  const float dx = platform::Random::Range(-0.5f, 0.5f);
  const float dz = platform::Random::Range(-0.5f, 0.5f);
  Collectible* collectible = nullptr;
  if (!collectiblePool.empty()) {
    collectible = Extensions::RemoveFirst(collectiblePool);
    collectible->sector = -1;
  } else {
    const platform::Prefab plain("Collectible", [](platform::GameObject& root) {
      root.AddComponent<platform::Rigidbody>();
      root.AddComponent<platform::SphereCollider>();
      root.AddComponent<Collectible>();
    });
    platform::GameObject& object = (collectibleTemplate ? collectibleTemplate : plain).Instantiate(collectibleContainer);
    collectible = object.GetComponent<Collectible>();
    if (!collectible) collectible = &object.AddComponent<Collectible>();
    collectible->manager = this;
    object.setLayer(FieldLayers::Collectible());
    object.setTag("Collectible");
    object.setName(Numbered("Collectible-", staticCollectibles.size()));
    object.transform().ReserveChildren(1);  // its body comes and goes with its cell
  }
  collectible->type = CollectibleType::Chicken;
  // This has to come before the move: a pooled one was last Die, and turning Idle makes it look up
  // a cell at its old position. The lookup after the move replaces that cell with the right one.
  collectible->setState(CharacterState::Idle);
  collectible->transform().setPosition(glm::vec3(pos.x + dx, pos.y, pos.z + dz));
  collectible->transform().SetParent(collectibleContainer);
  collectible->CheckGridCell();
  // Pooling took it off both lists, and RegisterAction does not list one that was not moving, so
  // it is entered here.
  if (!Extensions::Contains(staticCollectibles, collectible)) staticCollectibles.push_back(collectible);
  SetColletibleSector(collectible);
  return *collectible;
}

// Files a still collectible under its distance from the origin in whole band widths: with bands 3
// wide, a distance of 7.4 gives band 2. The band width must be above 0.
void CollectibleManager::SetColletibleSector(Collectible* collectible) {
  TakeOffSector(collectible);
  const glm::vec3 pos = collectible->transform().position();
  const int key = static_cast<int>(std::floor(glm::length(pos) / sectorWidth));
  sectors[key].push_back(collectible);
  collectible->sector = key;
  // Spots in the innermost band are remembered as places for refills. Refills themselves are left
  // out, as each lands slightly shifted and would otherwise add one more spot to the list.
  if (key == 0 && !refilling_ && !Extensions::Contains(extraSpawnPositions, pos)) extraSpawnPositions.push_back(pos);
}

void CollectibleManager::TakeOffSector(Collectible* collectible) {
  // Without a band there is nothing to do, so a second call does no harm.
  if (collectible->sector < 0) return;
  const auto it = sectors.find(collectible->sector);
  if (it != sectors.end()) Extensions::Remove(it->second, collectible);
  collectible->sector = -1;
}

// Keeps the lists in step with a collectible's state; the collectible calls it after its own
// change is done.
void CollectibleManager::RegisterAction(Collectible* collectible) {
  switch (collectible->state()) {
    case CharacterState::Run:
      Extensions::Remove(staticCollectibles, collectible);
      if (!Extensions::Contains(movingCollectibles, collectible)) movingCollectibles.push_back(collectible);
      // A runner's distance keeps changing, so it leaves the bands and is tested singly on every
      // update.
      TakeOffSector(collectible);
      break;
    case CharacterState::Idle:
      // A pooled collectible coming back as Idle is listed by SpawnCollectible.
      if (!Extensions::Remove(movingCollectibles, collectible)) break;
      if (!Extensions::Contains(staticCollectibles, collectible)) staticCollectibles.push_back(collectible);
      SetColletibleSector(collectible);
      break;
    // Dying changes no list here, because Update may be walking those very lists when it sets that
    // state. The garbage pass takes the dead out afterwards.
    default: break;
  }
}

// Ring, refills and bonuses all wait for this: a started match, a living player and no guided
// match.
bool CollectibleManager::PlayIsRunning() const {
  const Gamification* game = Gamification::Instance();
  return game && game->matchStartTime() > 0 && Config::isPlayerAlive && !Config::matchTutorialActive;
}

void CollectibleManager::Update() {
  // Comes before the test for running play, so that effects still vanish after the player has
  // died.
  HideExpiredFx();
  if (!PlayIsRunning()) return;
  const Gamification* game = Gamification::Instance();
  const float sqrRadius = game->arenaSqrRadius();
  // The band the ring's edge lies in: with bands 3 wide and a ring radius of 10 it is band 3, from
  // 9 to 12. Still collectibles are tested in that band alone, which spares a walk over the whole
  // field.
  currentSector = static_cast<int>(std::floor(game->arenaRadius() / sectorWidth));
  if (sqrRadius > 0) {
    if (const auto band = sectors.find(currentSector); band != sectors.end())
      for (std::size_t i = 0; i < band->second.size(); ++i) {
        Collectible* collectible = band->second[i];
        if (collectible->state() == CharacterState::Idle && SqrFromOrigin(collectible->transform().position()) >= sqrRadius)
          collectible->setState(CharacterState::Die);
      }
    for (std::size_t i = 0; i < movingCollectibles.size(); ++i) {
      Collectible* collectible = movingCollectibles[i];
      if (SqrFromOrigin(collectible->transform().position()) >= sqrRadius) collectible->setState(CharacterState::Die);
    }
  }
  // Adds at most one collectible per update, so a thinned field fills up gradually.
  if (remainingCount() <= kRefillThreshold && !extraSpawnPositions.empty()) {
    const glm::vec3 place = extraSpawnPositions.front();
    // The spot just used moves to the back, so refills go round all remembered spots in turn.
    std::rotate(extraSpawnPositions.begin(), extraSpawnPositions.begin() + 1, extraSpawnPositions.end());
    refilling_ = true;
    SpawnCollectible(place);
    refilling_ = false;
  }
  // Pooling waits until both loops above are done, since it removes entries from the lists they
  // walk.
  for (Collectible* collectible : garbage) {
    TakeOffSector(collectible);
    PoolCollectible(collectible);
  }
  garbage.clear();
  if (!bonusBox.empty() && platform::Time::time() >= nextBonusSpawnTime) AttemptSpawnCollectible();
}

void CollectibleManager::AttemptSpawnCollectible() {
  glm::vec3 found(0.0f);
  if (bonusSpawnPosition)
    found = bonusSpawnPosition();
  else if (const CharacterManager* manager = CharacterManager::Instance())
    found = manager->GetBonusSpawnPosition();
  // The origin stands for "no place found". The next try then comes after a third of the usual
  // span, 10 s instead of 30. The height is dropped, so bonuses lie at ground level 0.
  if (found.x * found.x + found.z * found.z > 0)
    SpawnBonus(glm::vec3(found.x, 0, found.z));
  else
    nextBonusSpawnTime += bonusSpawnFreq / 3;
}

Bonus* CollectibleManager::SpawnBonus(const glm::vec3& pos) {
  const BonusType type = Extensions::PickRandom(bonusBox);
  if (type == BonusType::None) return nullptr;
  // The box holds what the match still has to give, so a type drawn is taken out of it.
  Extensions::Remove(bonusBox, type);
  Bonus* bonus = nullptr;
  if (auto& pool = bonusPool[type]; !pool.empty()) {
    bonus = Extensions::RemoveFirst(pool);
    bonus->Reset();
    bonus->gameObject().SetActive(true);
  } else {
    const platform::Prefab plain("Bonus", [](platform::GameObject& root) {
      root.setTag("Bonus");
      root.AddComponent<platform::CapsuleCollider>();
      root.AddComponent<Bonus>();
    });
    // The table is indexed by the type's value less one, so value 1 uses the first template; an
    // empty template falls back to the plain bonus.
    const platform::Prefab& model = bonusTemplates[static_cast<std::size_t>(type) - 1];
    platform::GameObject& object = (model ? model : plain).Instantiate(&transform());
    bonus = object.GetComponent<Bonus>();
    if (!bonus) bonus = &object.AddComponent<Bonus>();
  }
  bonus->transform().setPosition(pos);
  bonus->type = type;
  activeBonuses.push_back(bonus);
  canSpawnBonus = false;
  // Counted from now rather than from the time it was due, so a late bonus also delays the next
  // one.
  nextBonusSpawnTime = platform::Time::time() + bonusSpawnFreq;
  return bonus;
}

// A bonus shows that it is used up by its inactive object; such ones go from the active list to
// the pool. The index moves on just for those kept, as erasing shifts the next one into its place.
void CollectibleManager::BonusWasCollected() {
  for (std::size_t i = 0; i < activeBonuses.size();) {
    Bonus* bonus = activeBonuses[i];
    if (bonus->gameObject().activeSelf()) {
      ++i;
      continue;
    }
    PoolBonus(bonus);
    activeBonuses.erase(activeBonuses.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CollectibleManager::PoolBonus(Bonus* bonus) {
  auto& pool = bonusPool[bonus->type];
  // One already pooled is not added again, or two later spawns would share the same object.
  if (Extensions::Contains(pool, bonus)) return;
  bonus->gameObject().SetActive(false);
  pool.push_back(bonus);
}

void CollectibleManager::PoolCollectible(Collectible* collectible) {
  // Tried on both lists, because a collectible may have died standing still or running.
  Extensions::Remove(staticCollectibles, collectible);
  Extensions::Remove(movingCollectibles, collectible);
  if (Extensions::Contains(collectiblePool, collectible)) return;
  collectible->transform().SetParent(collectiblePoolContainer);
  collectiblePool.push_back(collectible);
}

platform::GameObject* CollectibleManager::GetBody(CollectibleType type) {
  BodyCount& count = bodyCounts_[static_cast<std::size_t>(type)];
  // Counted whether the body comes from the pool or is made. The peak is what TopUpBodies prepares
  // for at the next match start.
  count.peak = std::max(count.peak, ++count.out);
  if (platform::GameObject* pooled = GetPooledBody(type)) return pooled;
  return MakeBody(type);
}

// Makes a new body from the template the settings name for the type. When there is none, an empty
// object takes its place, so the caller still gets something to attach and pool.
platform::GameObject* CollectibleManager::MakeBody(CollectibleType type) {
  const Gamification* game = Gamification::Instance();
  const std::string name = game ? game->gameSettings().GetCollectibleTemplate(type) : std::string();
  const auto it = bodyTemplates.find(name);
  if (it != bodyTemplates.end() && it->second) return &it->second.Instantiate(bodyPoolContainer);
  return &platform::GameObject::Create(name.empty() ? "Body" : name, bodyPoolContainer);
}

platform::GameObject* CollectibleManager::GetPooledBody(CollectibleType type) {
  const auto it = bodyPool.find(type);
  if (it == bodyPool.end() || it->second.empty()) return nullptr;
  return Extensions::RemoveFirst(it->second);
}

void CollectibleManager::PoolBody(CollectibleType type, platform::GameObject* body) {
  auto& pool = bodyPool[type];
  // Leaving early for a body already pooled also keeps it from being counted as returned twice.
  if (Extensions::Contains(pool, body)) return;
  BodyCount& count = bodyCounts_[static_cast<std::size_t>(type)];
  // The count is unsigned, so going below 0 would wrap to a huge number.
  if (count.out > 0) --count.out;
  body->transform().SetParent(bodyPoolContainer);
  pool.push_back(body);
}

void CollectibleManager::MarkForElimination(Collectible* collectible) {
  if (!Extensions::Contains(garbage, collectible)) garbage.push_back(collectible);
  // The collectible still stands where it died, because it is pooled later; the effect takes its
  // position from there.
  ShowEliminateFx(collectible->transform().position());
}

void CollectibleManager::ShowEliminateFx(const glm::vec3& pos) {
  platform::GameObject* fx = nullptr;
  if (!eliminateFxPool.empty())
    fx = Extensions::RemoveFirst(eliminateFxPool);
  else
    fx = eliminateFxTemplate ? &eliminateFxTemplate.Instantiate(&transform())
                             : &platform::GameObject::Create("EliminateFx", &transform());
  fx->transform().setPosition(pos);
  fx->SetActive(true);
  // The effect is not timed by itself: HideExpiredFx compares this time on each update and returns
  // the object to the pool.
  shownFx_.push_back({fx, platform::Time::time() + kFxDuration});
}

void CollectibleManager::HideExpiredFx() {
  const float now = platform::Time::time();
  for (std::size_t i = 0; i < shownFx_.size();) {
    if (shownFx_[i].hideTime > now) {
      ++i;
      continue;
    }
    shownFx_[i].fx->SetActive(false);
    eliminateFxPool.push_back(shownFx_[i].fx);
    shownFx_.erase(shownFx_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// True when a ray straight down through the place meets no character and no environment.
bool CollectibleManager::CheckPositionAvailability(const glm::vec3& pos) const {
  return !platform::Physics::Raycast(pos + glm::vec3(0, kCastHeight, 0), kDown, kRayLength, positionAvailabilityMask);
}

// The same test with a swept sphere, for things that need room around the place and not just a
// free point.
bool CollectibleManager::CheckPositionAvailability(const glm::vec3& pos, float castRadius) const {
  platform::RaycastHit hit;
  return !platform::Physics::SphereCast(pos + glm::vec3(0, kCastHeight, 0), castRadius, kDown, hit, kSphereCastLength,
                                        positionAvailabilityMask);
}

void CollectibleManager::PrepareForRestart() {
  // A copy is needed, as the loop below moves collectibles between the two lists and then removes
  // them.
  std::vector<Collectible*> live;
  live.reserve(staticCollectibles.size() + movingCollectibles.size());
  live.insert(live.end(), staticCollectibles.begin(), staticCollectibles.end());
  live.insert(live.end(), movingCollectibles.begin(), movingCollectibles.end());
  for (Collectible* collectible : live) {
    // Must be first: for a runner this looks up a cell and files it under a band again, and the
    // steps below undo both before it is pooled.
    collectible->setState(CharacterState::Idle);
    collectible->chaser = nullptr;
    collectible->RemoveBody();
    if (collectible->parentCell) collectible->parentCell->UnregisterCollectible(collectible);
    collectible->parentCell = nullptr;
    TakeOffSector(collectible);
    collectible->gameObject().SetActive(false);
    PoolCollectible(collectible);
  }
  // Those that died in the last frame are already off the field; only the pooling is left.
  for (Collectible* collectible : garbage) PoolCollectible(collectible);
  garbage.clear();
  // Pooling does not touch the active list, so it can be walked here and cleared afterwards.
  for (Bonus* bonus : activeBonuses) PoolBonus(bonus);
  activeBonuses.clear();
  // With an empty box Update spawns no bonus until PrepareForMatch has filled it again.
  bonusBox.clear();
  // Cleared after the loop, because a runner turned Idle near the middle may just have added its
  // spot.
  extraSpawnPositions.clear();
}

}  // namespace Quillon
