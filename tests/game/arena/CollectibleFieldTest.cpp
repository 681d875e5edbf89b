/*
 * Tests the field that scatters collectibles and bonuses over a hexagonal grid, from building the
 * grid to emptying it between matches. Cells supply the spawn places and switch their contents on
 * when the player's detector reaches them. Idle collectibles are filed by distance band so the
 * ring can find them, while fleeing ones are tracked apart. Removed objects go to pools that later
 * spawns draw from. A test calls Make first, spawns at chosen points, opens the match with
 * StartPlay where the ring or refills matter, and runs frames to let queued work happen.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "game/arena/Bonus.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/FieldLayers.h"
#include "game/arena/GridCell.h"
#include "game/arena/GridCellDetector.h"
#include "game/config/Config.h"
#include "platform/math/FlatPlane.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Pictures.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {
namespace flat = platform::flat;

class CollectibleField : public MatchFixture {
 protected:
  void SetUp() override {
    platform::PhysicsWorld::Install(Loop());
    game = &Create();
    game->setMinRadius(0);
    game->setMaxRadius(100);
    SetLeague(*game, 20);
  }

  // The manager with the shipped defaults; its start step builds the grid.
  CollectibleManager& Make(bool build = true) {
    if (manager) {  // one field per scene
      platform::Destroy(manager->gameObject());
      Loop().RunFrames(1);
    }
    manager = &Loop().scene().CreateObject("CollectibleManager").AddComponent<CollectibleManager>();
    // Set before the frame runs, because the start step acts on it; with false the cells stay
    // unbuilt and the test calls Build itself.
    manager->buildCells = build;
    Loop().RunFrames(1);
    return *manager;
  }

  // The start time is a millisecond ahead, so the next frame falls within the match. Tests spawn
  // beforehand, since that frame already applies the ring and the refill.
  void StartPlay(float arenaRadius) {
    game->setMatchStartTime(platform::Time::time() + 0.001f);
    Config::isPlayerAlive = true;
    game->setArenaRadius(arenaRadius);
  }

  // No frame runs between placing the rock and the next spawn, so SyncTransforms hands its
  // position to physics at once; without it an overlap check could miss the rock.
  platform::GameObject& Obstacle(glm::vec3 pos, glm::vec3 size) {
    auto& object = Loop().scene().CreateObject("Rock");
    object.setLayer(FieldLayers::Environment());
    object.transform().setPosition(pos);
    object.AddComponent<platform::BoxCollider>().setSize(size);
    platform::Physics::SyncTransforms();
    return object;
  }

  // Scans for the nearest centre by flat distance, which for a point on a hexagonal grid is the
  // cell that holds it. Make must have run first; the result is null when no cells were built.
  GridCell* CellAt(const glm::vec3& p) const {
    GridCell* best = nullptr;
    float bestDistance = 1e9f;
    for (GridCell* cell : manager->cells) {
      const float d = flat::Length(cell->transform().position() - p);
      if (d < bestDistance) bestDistance = d, best = cell;
    }
    return best;
  }

  Gamification* game = nullptr;
  CollectibleManager* manager = nullptr;
};

TEST_F(CollectibleField, BuildLaysTheHexGridForRadiusTwentyAndCellRadiusFive) {
  CollectibleManager& field = Make(false);
  field.Build(20);
  const float c = 10 * (std::sqrt(3.0f) / 2);
  EXPECT_EQ(field.cellWidth, 10);
  ASSERT_EQ(field.cells.size(), 56u);  // 4 column pairs x 7 rows x 2
  EXPECT_EQ(field.cells.front()->name(), "GridCell-000");
  EXPECT_EQ(field.cells.back()->name(), "GridCell-055");

  // Cells are numbered by column pair, then row, then twin: index = (col x 7 + row) x 2 + k.
  // Column pairs are 15 apart in x, rows c = 8.66 apart in z, and the twin (k = 1) is shifted by
  // 7.5 and half a row. The last cell is (3 x 7 + 6) x 2 + 1 = 55.
  struct Case { std::size_t index; glm::vec3 centre; };
  const Case cases[] = {
      {0, {-20, 0, 20}},                   // col 0, row 0, k 0
      {1, {-12.5f, 0, 20 - c / 2}},        // the same row's offset twin
      {2, {-20, 0, 20 - c}},               // next row
      {14, {-5, 0, 20}},                   // next column pair
      {55, {-20 + 45 + 7.5f, 0, 20 - 6 * c - c / 2}},
  };
  for (const Case& each : cases) {
    const glm::vec3 at = field.cells[each.index]->transform().position();
    EXPECT_NEAR(at.x, each.centre.x, 1e-4f) << each.index;
    EXPECT_NEAR(at.z, each.centre.z, 1e-4f) << each.index;
    EXPECT_EQ(field.cells[each.index]->gameObject().tag(), "GridCell");
    EXPECT_EQ(field.cells[each.index]->gameObject().layer(), FieldLayers::GridCell());
  }

  GridCell& cell = *field.cells[14];
  ASSERT_EQ(cell.locations.size(), 24u);
  const glm::vec3 centre = cell.transform().position();
  // A sector is the triangle between the centre and one side of the hexagon. Split into four equal
  // triangles, it has their centres as its places: at depth 1.4434, at 2.8868, and a pair at
  // 3.6084 set 1.25 to either side.
  const glm::vec3 sector0[] = {{0, 0, -1.4434f}, {0, 0, -2.8868f}, {1.25f, 0, -3.6084f}, {-1.25f, 0, -3.6084f}};
  for (int j = 0; j < 4; ++j) {
    const glm::vec3 local = cell.locations[static_cast<std::size_t>(j)] - centre;
    EXPECT_NEAR(local.x, sector0[j].x, 1e-3f) << j;
    EXPECT_NEAR(local.z, sector0[j].z, 1e-3f) << j;
  }
  // The other five sectors are the first turned in 60-degree steps: same distances,
  // every point distinct and inside the hexagon's inner circle.
  std::set<std::pair<int, int>> distinct;
  for (std::size_t i = 0; i < 24; ++i) {
    const glm::vec3 local = cell.locations[i] - centre;
    EXPECT_NEAR(flat::Length(local), flat::Length(cell.locations[i % 4] - centre), 1e-4f) << i;
    EXPECT_LT(flat::Length(local), c / 2) << i;
    // Rounding to hundredths makes points that differ only by float noise fall together, so a real
    // duplicate would shrink the set.
    distinct.insert({static_cast<int>(std::lround(local.x * 100)), static_cast<int>(std::lround(local.z * 100))});
  }
  EXPECT_EQ(distinct.size(), 24u);
  const glm::vec3 turned = cell.locations[4] - centre;  // P0 a sixth of a turn on
  // A point turned by 60 degrees forms an equilateral triangle with its old place and the centre,
  // so the distance moved equals its radius, 1.4434.
  EXPECT_NEAR(flat::Length(turned - (cell.locations[0] - centre)), 1.4434f, 1e-3f);
}

TEST_F(CollectibleField, ResizeKeepsTheCellsInsideTheRadiusAndSharesTheirLists) {
  CollectibleManager& field = Make();
  ASSERT_EQ(field.cells.size(), 56u);
  EXPECT_EQ(field.previousRadius, 16);  // the usable radius: a fifth kept free at the rim
  std::size_t inside = 0;
  for (GridCell* cell : field.cells) {
    const bool expected = flat::Length(cell->transform().position()) < 16;
    EXPECT_EQ(cell->gameObject().activeSelf(), expected) << cell->name();
    inside += expected;
  }
  EXPECT_EQ(field.positions.size(), inside);
  // The entries point at the cells' own location lists rather than at copies.
  EXPECT_EQ(field.positions.front(), &CellAt(field.positions.front()->front())->locations);

  // The centres at (-5, 2.68) and (2.5, -1.65) lie 5.7 and 3.0 from the middle; the next nearest
  // is more than 7 away.
  field.Resize(6);  // only the two cells whose centres are within 6 of the middle
  EXPECT_EQ(field.positions.size(), 2u);
  field.Resize(6);
  EXPECT_EQ(field.positions.size(), 2u);
}

TEST_F(CollectibleField, CountRoundsHalvesToEven) {
  // The count is places times fill rate: 64 x 45/128 = 22.5 gives 22 and 64 x 47/128 = 23.5 gives
  // 24, where rounding halves up would give 23 for the first. Rates over 128 are exact in a float,
  // so these are true halves.
  struct Case { float fillRate; int count; };
  // Usable radius 16 over collectible radius 2 gives 64 places.
  for (const Case each : {Case{45.0f / 128, 22}, Case{47.0f / 128, 24}, Case{0.5f, 32}}) {
    Tune(*game, [&](GameSettings& settings) { settings.collectibleFillRate = each.fillRate; });
    EXPECT_EQ(Make().count, each.count) << each.fillRate;
  }
}

TEST_F(CollectibleField, SpawningStopsWhenThePlacesRunOut) {
  CollectibleManager& field = Make();
  field.Resize(6);
  // With no places left empty on purpose, two cells of 24 places take 48 collectibles, however
  // many more are asked for.
  field.emptyRate = 0;
  EXPECT_EQ(field.SpawnCollectibles(1000), 48);
  EXPECT_EQ(field.remainingCount(), 48);
  field.PrepareForRestart();

  // The slab covers the whole field from y = -1 to 1, so the spawner has to give up and report 0.
  Obstacle({0, 0, 0}, {100, 2, 100});  // nothing is free
  EXPECT_EQ(field.SpawnCollectibles(10), 0);
  EXPECT_EQ(field.remainingCount(), 0);
}

TEST_F(CollectibleField, SpawnedCollectiblesSitInTheirCellAndBandAndComeFromThePool) {
  CollectibleManager& field = Make();
  // Both points are cell centres, 3.0 and 10.35 from the middle, which puts them in bands 0 and 1.
  Collectible& near = field.SpawnCollectible({2.5f, 0, -1.65f});
  Collectible& far = field.SpawnCollectible({10, 0, 2.68f});
  EXPECT_EQ(near.name(), "Collectible-000");
  EXPECT_EQ(far.name(), "Collectible-001");
  EXPECT_EQ(near.gameObject().tag(), "Collectible");
  EXPECT_EQ(near.gameObject().layer(), 9);
  EXPECT_EQ(near.parentCell, CellAt(near.transform().position()));
  EXPECT_EQ(far.parentCell, CellAt(far.transform().position()));
  EXPECT_EQ(near.sector, 0);
  EXPECT_EQ(far.sector, 1);
  EXPECT_EQ(field.extraSpawnPositions.size(), 1u);  // only the middle band is remembered
  // Cells start outside the detector, so their collectibles stay off.
  EXPECT_FALSE(near.gameObject().activeSelf());
  EXPECT_EQ(near.body, nullptr);

  field.PrepareForRestart();
  EXPECT_EQ(field.collectiblePool.size(), 2u);
  EXPECT_TRUE(field.sectors[0].empty());
  EXPECT_TRUE(field.extraSpawnPositions.empty());
  Collectible& again = field.SpawnCollectible({10, 0, 2.68f});
  EXPECT_TRUE(&again == &near || &again == &far);
  EXPECT_EQ(field.sectors[1].size(), 1u);
  EXPECT_EQ(field.staticCollectibles.size(), 1u);
}

TEST_F(CollectibleField, TheDetectorMakesCellsLiveWithBodiesAndTakesThemAway) {
  CollectibleManager& field = Make();
  Collectible& inside = field.SpawnCollectible({2.5f, 0, -1.65f});
  Collectible& outside = field.SpawnCollectible({-5, 0, -5.98f});

  auto& player = Loop().scene().CreateObject("Player");
  // The box reaches half a unit from the cell's centre and stays inside it, since the inner radius
  // is 4.33. The neighbour, centred 8.66 away, is therefore not switched on.
  player.AddComponent<platform::Rigidbody>().setIsKinematic(true);
  auto& volume = player.AddComponent<platform::BoxCollider>();
  volume.setIsTrigger(true);
  volume.setSize({1, 1, 1});
  player.transform().setPosition({2.5f, 0, -1.65f});
  player.AddComponent<GridCellDetector>().setIsEnabled(true);
  Loop().RunFrames(3);

  EXPECT_TRUE(inside.parentCell->active());
  EXPECT_TRUE(inside.gameObject().activeSelf());
  ASSERT_NE(inside.body, nullptr);
  EXPECT_EQ(&inside.body->transform().parent()->gameObject(), &inside.gameObject());
  EXPECT_FALSE(outside.parentCell->active());
  EXPECT_FALSE(outside.gameObject().activeSelf());
  EXPECT_EQ(outside.body, nullptr);

  // Body and transform are both moved, so physics and scene agree on the new place, which lies
  // beyond the grid.
  player.GetComponent<platform::Rigidbody>()->MovePosition({40, 0, 40});
  player.transform().setPosition({40, 0, 40});
  Loop().RunFrames(3);
  EXPECT_FALSE(inside.gameObject().activeSelf());
  EXPECT_EQ(inside.body, nullptr);
  EXPECT_EQ(field.bodyPool[CollectibleType::Chicken].size(), 1u);
}

TEST_F(CollectibleField, TheRingTakesTheIdleOnesOfItsBandAndEveryFleeingOneOutside) {
  CollectibleManager& field = Make();
  Collectible& inBand = field.SpawnCollectible({14, 0, 0});
  Collectible& safe = field.SpawnCollectible({10, 0, 2.68f});  // same band, inside
  Collectible& outerBand = field.SpawnCollectible({0, 0, 25});  // not in the band being passed
  Collectible& fleeing = field.SpawnCollectible({0, 0, -24});
  auto& chaser = Loop().scene().CreateObject("Chaser");
  fleeing.Escape(&chaser.transform());
  EXPECT_EQ(field.movingCollectibles.size(), 1u);
  EXPECT_EQ(fleeing.sector, -1);

  // A ring of 12 takes the idle one at 14 and leaves the one at 10.35. The idle one at 25 is
  // outside too, but its band is not examined. The fleeing one at 24 belongs to no band, so it is
  // found through the moving list instead.
  StartPlay(12);
  Loop().RunFrames(1);
  EXPECT_EQ(inBand.state(), CharacterState::Die);
  EXPECT_EQ(fleeing.state(), CharacterState::Die);
  EXPECT_EQ(safe.state(), CharacterState::Idle);
  EXPECT_EQ(outerBand.state(), CharacterState::Idle);
  EXPECT_EQ(field.remainingCount(), 2);
  EXPECT_EQ(field.collectiblePool.size(), 2u);
  EXPECT_TRUE(field.garbage.empty());
  EXPECT_EQ(field.sectors[1], std::vector<Collectible*>{&safe});
}

TEST_F(CollectibleField, AFleeingCollectibleRunsFromItsChaserAndSettlesBackIntoABand) {
  CollectibleManager& field = Make();
  Collectible& chicken = field.SpawnCollectible({10, 0, 2.68f});
  chicken.gameObject().SetActive(true);
  auto& chaser = Loop().scene().CreateObject("Chaser");
  // The chaser stands on the smaller-x side, so fleeing shows as a growing x.
  chaser.transform().setPosition({8, 0, chicken.transform().position().z});
  StartPlay(40);
  const float before = chicken.transform().position().x;
  chicken.Escape(&chaser.transform());
  Loop().RunSeconds(0.5);
  EXPECT_GT(chicken.transform().position().x, before + 0.1f);
  // Without pictures its body no longer turns, but it runs on just as fast.
  const float onScreen = chicken.transform().position().x - before;
  platform::Pictures::SetDrawn(false);
  Loop().RunSeconds(0.5);
  // The start point is unchanged, so two equal half-seconds should add up to twice the first
  // distance, within 5 percent of it.
  EXPECT_NEAR(chicken.transform().position().x - before, 2 * onScreen, 0.05f * onScreen);
  platform::Pictures::SetDrawn(true);
  EXPECT_TRUE(field.staticCollectibles.empty());

  // Settling returns it to staticCollectibles and gives it a band again; its sector was -1 while
  // it ran.
  chicken.setState(CharacterState::Idle);
  chicken.chaser = nullptr;
  EXPECT_EQ(field.staticCollectibles.size(), 1u);
  EXPECT_GE(chicken.sector, 0);
  EXPECT_EQ(field.sectors[chicken.sector].size(), 1u);
}

TEST_F(CollectibleField, EatenCollectiblesArePooledAndTheirEffectReturnsAfterTwoSeconds) {
  CollectibleManager& field = Make();
  Collectible& chicken = field.SpawnCollectible({5, 0, 0});
  StartPlay(40);
  // Dying switches the object off and detaches it from its cell at once, but it waits in garbage
  // until the next frame pools it. Its effect is pooled separately, after about two seconds.
  chicken.setState(CharacterState::Die);
  EXPECT_FALSE(chicken.gameObject().activeSelf());
  EXPECT_EQ(chicken.parentCell, nullptr);
  ASSERT_EQ(field.garbage.size(), 1u);
  Loop().RunFrames(1);
  EXPECT_EQ(field.collectiblePool.size(), 1u);
  EXPECT_TRUE(field.eliminateFxPool.empty());
  Loop().RunSeconds(2.1);
  EXPECT_EQ(field.eliminateFxPool.size(), 1u);
}

TEST_F(CollectibleField, TheMiddleIsRefilledOneAFrameUntilTenRemain) {
  CollectibleManager& field = Make();
  field.SpawnCollectible({2.5f, 0, -1.65f});
  // One collectible in the middle and eight further out make nine, so a single frame's refill
  // reaches ten and the next three frames add none.
  for (int i = 0; i < 8; ++i) field.SpawnCollectible({14, 0, static_cast<float>(i)});
  ASSERT_EQ(field.extraSpawnPositions.size(), 1u);
  StartPlay(40);
  Loop().RunFrames(1);
  EXPECT_EQ(field.remainingCount(), 10);
  Loop().RunFrames(3);
  EXPECT_EQ(field.remainingCount(), 10);
  EXPECT_EQ(field.extraSpawnPositions.size(), 1u);  // refills record no new places
}

TEST_F(CollectibleField, BonusesComeFromTheBoxAtTheirTimesAndAreReused) {
  CollectibleManager& field = Make();
  field.StartCoroutine(field.PrepareForMatch());
  Loop().RunSeconds(0.3);
  const int n = game->bonusCount();
  ASSERT_EQ(static_cast<int>(field.bonusBox.size()), n);
  // The n bonuses are spaced by n + 1 gaps: three in a 120-second match would come 30 seconds
  // apart, with a gap left at the end.
  EXPECT_FLOAT_EQ(field.bonusSpawnFreq, game->matchDuration() / static_cast<float>(n + 1));
  EXPECT_GT(field.remainingCount(), 0);

  // No place found: the next attempt comes a third of the interval later.
  const float planned = field.nextBonusSpawnTime;
  field.AttemptSpawnCollectible();
  EXPECT_FLOAT_EQ(field.nextBonusSpawnTime, planned + field.bonusSpawnFreq / 3);

  // A found place is flattened to the ground, so height 3 becomes 0. The following spawn is timed
  // from now, not from the planned time.
  field.bonusSpawnPosition = [] { return glm::vec3(6, 3, 1); };
  field.AttemptSpawnCollectible();
  ASSERT_EQ(field.activeBonuses.size(), 1u);
  Bonus& bonus = *field.activeBonuses.front();
  EXPECT_EQ(bonus.transform().position(), glm::vec3(6, 0, 1));
  EXPECT_NE(bonus.type, BonusType::None);
  EXPECT_EQ(static_cast<int>(field.bonusBox.size()), n - 1);
  EXPECT_FLOAT_EQ(field.nextBonusSpawnTime, platform::Time::time() + field.bonusSpawnFreq);

  bonus.CollectHandler();
  field.BonusWasCollected();  // still showing its effect
  EXPECT_EQ(field.activeBonuses.size(), 1u);
  Loop().RunSeconds(1.1);
  EXPECT_FALSE(bonus.gameObject().activeSelf());
  EXPECT_TRUE(bonus.GetComponent<platform::CapsuleCollider>()->enabled());
  field.BonusWasCollected();
  EXPECT_TRUE(field.activeBonuses.empty());
  EXPECT_EQ(field.bonusPool[bonus.type].size(), 1u);

  // A spawn takes one type out of the box and reuses a pooled bonus of that type, so the same
  // address comes back.
  field.bonusBox.assign(1, bonus.type);
  EXPECT_EQ(field.SpawnBonus({1, 0, 1}), &bonus);
  EXPECT_TRUE(bonus.gameObject().activeSelf());
  EXPECT_EQ(field.SpawnBonus({1, 0, 1}), nullptr);  // the box is empty
}

TEST_F(CollectibleField, ACellTurningLivePlacesAWaitingBonusOnItsFirstFreePlace) {
  CollectibleManager& field = Make();
  GridCell& cell = *CellAt({2.5f, 0, -1.65f});
  // Blocking the first location makes the cell try its next one, 1.44 away and clear of this small
  // rock.
  Obstacle(cell.locations[0], {0.4f, 1, 0.4f});
  field.bonusBox.assign(1, BonusType::SpeedBooster);
  field.canSpawnBonus = true;
  cell.setActive(true);
  ASSERT_EQ(field.activeBonuses.size(), 1u);
  EXPECT_EQ(field.activeBonuses.front()->transform().position(), cell.locations[1]);
  EXPECT_FALSE(field.canSpawnBonus);  // one placement per request
}

TEST_F(CollectibleField, ABonusPooledMidEffectComesBackReady) {
  CollectibleManager& field = Make();
  field.bonusBox.assign(1, BonusType::Shield);
  Bonus* bonus = field.SpawnBonus({3, 0, 3});
  ASSERT_NE(bonus, nullptr);
  bonus->CollectHandler();
  // Collecting turned the collider off, and the restart cuts short the effect that ends with it on
  // again. The reused bonus must still be touchable, or nobody could pick it up.
  field.PrepareForRestart();  // match over before the effect ended
  EXPECT_FALSE(bonus->gameObject().activeSelf());
  field.bonusBox.assign(1, BonusType::Shield);
  ASSERT_EQ(field.SpawnBonus({3, 0, 3}), bonus);
  EXPECT_TRUE(bonus->GetComponent<platform::CapsuleCollider>()->enabled());
}

TEST_F(CollectibleField, RestartEmptiesTheFieldIntoThePools) {
  CollectibleManager& field = Make();
  field.StartCoroutine(field.PrepareForMatch());
  Loop().RunSeconds(0.3);
  const int placed = field.remainingCount();
  ASSERT_GT(placed, 0);
  field.PrepareForRestart();
  EXPECT_EQ(field.remainingCount(), 0);
  EXPECT_EQ(static_cast<int>(field.collectiblePool.size()), placed);
  // A band or cell that kept a pooled collectible would carry a stale entry into the next match.
  for (const auto& [key, band] : field.sectors) EXPECT_TRUE(band.empty()) << key;
  for (GridCell* cell : field.cells) EXPECT_TRUE(cell->collectibles.empty()) << cell->name();

  field.StartCoroutine(field.PrepareForMatch());
  Loop().RunSeconds(0.3);
  EXPECT_EQ(field.remainingCount(), placed);
  EXPECT_TRUE(field.collectiblePool.empty());  // the same objects again, none new
}

TEST_F(CollectibleField, TheGuidedMatchPlacesThreeCollectiblesAndNoBonus) {
  CollectibleManager& field = Make();
  Config::matchTutorialActive = true;
  field.StartCoroutine(field.PrepareForMatch());
  // No frame has run yet: the three are placed in the part of the coroutine that runs as soon as
  // it is started.
  EXPECT_EQ(field.remainingCount(), 3);
  Loop().RunSeconds(0.5);
  EXPECT_EQ(field.remainingCount(), 3);
  EXPECT_TRUE(field.bonusBox.empty());
  // The flag is static and outlives the test, so it is cleared for whatever runs next.
  Config::matchTutorialActive = false;
}

}  // namespace
}  // namespace Quillon
