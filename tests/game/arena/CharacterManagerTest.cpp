/*
 * Drives the manager that brings opponents into the arena, removes them and pools their models and
 * pieces. Entries draw on two queues, enemySpawnLevels and behaviours, which the tests either let
 * PrepareForMatch fill or overwrite to force one outcome. SpawnEnemy places an entry directly,
 * while the timed tests set nextSpawnTime and let frames run. PrepareForRestart empties the arena
 * and the queues, so several tests call it between cases to keep one case from leaking into the
 * next.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/arena/CharacterManager.h"
#include "game/arena/FieldLayers.h"
#include "game/arena/Enemy.h"
#include "game/config/Config.h"
#include "game/util/Utilities.h"
#include "platform/anim/AnimationEventSender.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/math/FlatPlane.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/time/Time.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {
namespace flat = platform::flat;

// Angle between two directions seen from above, 0 to 180 degrees whichever side it lies on. The
// clamp matters for parallel vectors, where rounding can push the dot product just past 1 and acos
// would give NaN. Neither vector may be purely vertical, since its flat part cannot be normalized.
float FlatAngle(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec2 u = glm::normalize(glm::vec2(a.x, a.z));
  const glm::vec2 v = glm::normalize(glm::vec2(b.x, b.z));
  return glm::degrees(std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f)));
}

class Manager : public ArenaFixture {
 protected:
  void SetUp() override {
    BuildArena();
    Wait(12);
  }
  // Replaces the participants with Rival0, Rival1 and so on; calling it again sets a new count and
  // does not add to the old one.
  void Wait(int count) {
    std::vector<std::string> waiting;
    for (int i = 0; i < count; ++i) waiting.push_back("Rival" + std::to_string(i));
    game->setParticipants(std::move(waiting));
  }
  // One entry with that level and behaviour, placed by the manager.
  Enemy* Enter(int level, EnemyBehaviour behaviour) {
    // Topped up when fewer than three names are left, so a test can call this in a long loop, as
    // the points test does 48 times.
    if (game->participants().size() < 3) Wait(12);
    // With a single level and a single behaviour queued, the entry has nothing else to draw.
    manager->enemySpawnLevels = {level};
    manager->behaviours = {behaviour};
    const std::size_t before = manager->enemies.size();
    manager->SpawnEnemy();
    // A new entry is appended, so a longer list means the last one is ours. Null means the manager
    // placed nobody, which callers have to check before use.
    return manager->enemies.size() > before ? manager->enemies.back() : nullptr;
  }
  glm::vec3 PlayerAt() const { return player->rigidBody->position(); }
  float spawnRange() const { return game->gameSettings().character().spawnRange; }

  // Where a pass-by enters: two units outside the detector, 45 degrees off the heading.
  bool IsPassBy(const Enemy& enemy) const {
    const glm::vec3 out = enemy.position() - PlayerAt();
    // The angle has no sign, so an entry on either side of the heading counts. Like
    // IsDirectApproach, this reads the player's present position and heading, so it has to be
    // asked before the player moves or turns.
    return std::abs(flat::Length(out) - (kDetectorRadius + 2)) < 1e-2f &&
           std::abs(FlatAngle(out, player->targetDir()) - 45) < 0.1f;
  }
  bool IsDirectApproach(const Enemy& enemy) const {
    return flat::Length(enemy.position() - (PlayerAt() + player->targetDir() * spawnRange())) < 1e-3f;
  }

  // Pooled pieces stay children of the manager and are merely inactive, so the tag alone would
  // count them too.
  std::vector<platform::GameObject*> LivePieces() const {
    std::vector<platform::GameObject*> live;
    for (platform::Transform* child : manager->transform().children())
      if (child->gameObject().CompareTag("CharacterPiece") && child->gameObject().activeSelf())
        live.push_back(&child->gameObject());
    return live;
  }
};

// The weights and the number waiting go in; the other fields describe the behaviour list that
// PrepareForMatch has to build from them.
struct DistributionCase {
  std::vector<BehaviourDistribution> distribution;
  int waiting;
  int entries;
  EnemyBehaviour other;
  int otherCount;  // before the first entry is made a pass-by
};

TEST_F(Manager, BehavioursFollowTheWeightsAndTheFirstEntryAlwaysPassesBy) {
  // Ten waiting at weights 1:1 make 20 entries, 10 of each. At 2:1 the list has 21 entries so that
  // it divides exactly, 14 to 7. The last case has no pass-by weight at all, so its first entry is
  // the one pass-by among 8.
  const DistributionCase cases[] = {
      {{{EnemyBehaviour::PassBy, 1}, {EnemyBehaviour::Chaser, 1}}, 10, 20, EnemyBehaviour::Chaser, 10},
      {{{EnemyBehaviour::PassBy, 2}, {EnemyBehaviour::DirectApproach, 1}}, 10, 21, EnemyBehaviour::DirectApproach, 7},
      {{{EnemyBehaviour::Chaser, 1}}, 4, 8, EnemyBehaviour::Chaser, 8},
  };
  for (const DistributionCase& c : cases) {
    SetDistribution(*game, c.distribution);
    Wait(c.waiting);
    manager->PrepareForMatch();
    const std::vector<EnemyBehaviour>& made = manager->behaviours;
    ASSERT_EQ(static_cast<int>(made.size()), c.entries);
    EXPECT_EQ(made.front(), EnemyBehaviour::PassBy);
    const int others = static_cast<int>(std::count(made.begin(), made.end(), c.other));
    // The front slot may have held either behaviour before it became a pass-by, so the other one
    // may be short by one. In the second case that allows 7 or 6.
    EXPECT_TRUE(others == c.otherCount || others == c.otherCount - 1) << others;
    EXPECT_EQ(static_cast<int>(std::count(made.begin(), made.end(), EnemyBehaviour::PassBy)), c.entries - others);
    // Levels come one for each waiting participant, although the behaviour list is longer.
    EXPECT_EQ(static_cast<int>(manager->enemySpawnLevels.size()), c.waiting);
  }

  // Entries use the behaviours in turn, cyclically.
  manager->behaviours = {EnemyBehaviour::PassBy, EnemyBehaviour::DirectApproach};
  // Three levels against two behaviours make the third entry wrap round to the first behaviour.
  manager->enemySpawnLevels = {1, 1, 1};
  for (int i = 0; i < 3; ++i) manager->SpawnEnemy();
  ASSERT_EQ(manager->enemies.size(), 3u);
  EXPECT_TRUE(IsPassBy(*manager->enemies[0]));
  EXPECT_TRUE(IsDirectApproach(*manager->enemies[1]));
  EXPECT_TRUE(IsPassBy(*manager->enemies[2]));
}

TEST_F(Manager, EntriesArePlacedAroundTheDetectorByTheirBehaviour) {
  // Away from the origin and heading along x, so a placement worked out from the arena's centre or
  // from the +z axis would not pass.
  PlacePlayer({5, 0.5f, -3});
  player->setTargetDir({1, 0, 0});
  SetPlayer(2);

  Enemy* pass = Enter(2, EnemyBehaviour::PassBy);
  ASSERT_TRUE(pass);
  EXPECT_TRUE(IsPassBy(*pass));
  EXPECT_FLOAT_EQ(pass->position().y, PlayerAt().y);
  // Its first run heads past the player, 12 to 30 degrees off.
  const float off = FlatAngle(pass->targetPos - pass->position(), PlayerAt() - pass->position());
  EXPECT_GE(off, 12 - 0.01f);
  EXPECT_LE(off, 30 + 0.01f);
  // The run is exactly as long as the distance to the player, only turned aside.
  EXPECT_NEAR(flat::Length(pass->targetPos - pass->position()), flat::Length(PlayerAt() - pass->position()), 1e-3f);

  Enemy* direct = Enter(2, EnemyBehaviour::DirectApproach);
  ASSERT_TRUE(direct);
  EXPECT_TRUE(IsDirectApproach(*direct));

  // Both rounds expect the same entry point and run. They differ in whether the chaser has its
  // target from the start or holds the player just as a potential target.
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "easy chase" : "classic chase");
    Config::initialVersionNum = easy ? 1022 : 1000;
    Config::cohorts = {easy ? "EC" : "", "", ""};
    // The classic round leaves its chaser hunting the player, and a player already hunted would
    // make the next entry fall back to another behaviour.
    if (player->chaser) player->chaser->setTarget(nullptr);
    Enemy* chaser = Enter(5, EnemyBehaviour::Chaser);
    ASSERT_TRUE(chaser);
    // It enters beside the detector's near edge and runs across the detector.
    const glm::vec3 edge = PlayerAt() + player->targetDir() * kDetectorRadius;
    const glm::vec3 ahead = PlayerAt() + player->targetDir() * spawnRange();
    // The point straight ahead is swung 45 degrees about the detector's near edge, so the entry is
    // spawnRange minus kDetectorRadius from that edge. The run starts there and goes 40 units
    // through the edge point.
    const glm::vec3 entry = Utilities::RotateAroundPoint(ahead, edge, 45);
    EXPECT_LT(flat::Length(chaser->position() - entry), 1e-2f);
    const glm::vec3 run = entry + glm::normalize(edge - entry) * 40.0f;
    EXPECT_LT(flat::Length(chaser->targetPos - run), 1e-2f);
    EXPECT_EQ(chaser->target(), easy ? nullptr : player);
    EXPECT_EQ(chaser->potentialTarget, easy ? player : nullptr);
  }
}

TEST_F(Manager, AChaserFallsBackWhenItCannotHuntThePlayer) {
  SetPlayer(3);
  // Already hunted: the new entry passes by or comes straight on, and leaves him be.
  Enemy& hunter = Opponent(6, 0, {40, 0.5f, 40});
  hunter.setTarget(player);
  // The fallback may turn out either way, so several entries are tried, and each has to leave the
  // existing hunter in place.
  for (int i = 0; i < 6; ++i) {
    Enemy* entry = Enter(5, EnemyBehaviour::Chaser);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(IsPassBy(*entry) || IsDirectApproach(*entry));
    EXPECT_EQ(entry->target(), nullptr);
    EXPECT_EQ(player->chaser, &hunter);
  }
  // Released so that strength is the one thing left that can stop the next chaser.
  hunter.setTarget(nullptr);

  // Not stronger and nobody stronger waiting: the same fallback at its own level.
  Enemy* weak = Enter(2, EnemyBehaviour::Chaser);
  ASSERT_TRUE(weak);
  EXPECT_TRUE(IsPassBy(*weak) || IsDirectApproach(*weak));
  EXPECT_EQ(weak->level(), 2);
  EXPECT_EQ(player->chaser, nullptr);

  // Not stronger, but a stronger level waits: they swap places in the queue.
  manager->enemySpawnLevels = {1, 2, 5, 4};
  manager->behaviours = {EnemyBehaviour::Chaser};
  manager->SpawnEnemy();
  EXPECT_EQ(manager->enemies.back()->level(), 5);
  EXPECT_EQ(player->chaser, manager->enemies.back());
  // The entry took the 5, which is above the player's 3; the 1 that was first in line is still at
  // the front, and the others keep their order.
  EXPECT_EQ(manager->enemySpawnLevels, (std::vector<int>{1, 2, 4}));
}

struct PointsCase {
  const char* name;
  int level;  // the player's is 4
  float difficulty;
  int playerPoints;
  int minPoints, maxPoints;  // of the entry, at the entry's level
};

TEST_F(Manager, AnEntrysPointsFollowItsLevelAgainstThePlayers) {
  const int target = game->TargetPoint(4);
  // Bounds per case: a weaker entry has a quarter to three quarters of its own level's target, a
  // stronger one up to a quarter. At the player's level, difficulty 1 puts it above his 2 points
  // but short of the target, and difficulty 0 puts it below his 3. nearbyint rounds halves to
  // even, so 2.5 gives 2.
  const PointsCase cases[] = {
      {"weaker level", 3, 0.5f, 2, static_cast<int>(std::nearbyint(0.25f * game->TargetPoint(3))),
       static_cast<int>(std::nearbyint(0.75f * game->TargetPoint(3)))},
      {"stronger level", 5, 0.5f, 2, 0, static_cast<int>(std::nearbyint(0.25f * game->TargetPoint(5)))},
      {"same level, stronger", 4, 1.0f, 2, 3, target - 1},
      {"same level, weaker", 4, 0.0f, 3, 0, 2},
  };
  for (const PointsCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetDifficulty(*game, c.difficulty);
    SetPlayer(4, c.playerPoints);
    // The points may differ from entry to entry within the range, so one draw would prove little.
    for (int i = 0; i < 12; ++i) {
      Enemy* entry = Enter(c.level, EnemyBehaviour::DirectApproach);
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->level(), c.level);
      EXPECT_GE(entry->collectedCount(), c.minPoints);
      EXPECT_LE(entry->collectedCount(), c.maxPoints);
      manager->RemoveEnemy(entry);
    }
  }
  // One point short of the target: the entry gets the target and levels up at once.
  SetDifficulty(*game, 1.0f);
  // To be ahead of target - 1 the entry needs the full target, which turns into level 5 with no
  // points left over.
  SetPlayer(4, target - 1);
  Enemy* entry = Enter(4, EnemyBehaviour::DirectApproach);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->level(), 5);
  EXPECT_EQ(entry->collectedCount(), 0);
}

// The first three flags switch on the rock, the wall and the grass. ring is the arena radius,
// found says whether any place is expected, and moved whether it differs from the point asked for;
// moved has no meaning when found is false.
struct SpawnPosCase {
  const char* name;
  bool obstacle, cover, plain;
  float ring;
  bool found;
  bool moved;
};

TEST_F(Manager, ASpawnPointDodgesObstaclesAndStaysInsideTheRing) {
  // 22 units from the centre: inside a ring of 100, outside one of 20.
  const glm::vec3 point{0, 0.5f, 22};
  const SpawnPosCase cases[] = {
      {"free", false, false, false, 100, true, false},
      {"something else on the layer", false, false, true, 100, true, false},
      {"an obstacle", true, false, false, 100, true, true},
      {"outside the ring", false, false, false, 20, false, false},
      {"obstacles everywhere", false, true, false, 100, false, false},
  };
  auto& scene = Loop().scene();
  // Makes an inactive blocker centred on the spawn point and hands its collider back through made.
  // They are built once and switched on per case, so no case sees another's blocker.
  const auto block = [&](const char* name, const char* tag, platform::Collider*& made, bool box) {
    platform::GameObject& object = scene.CreateObject(name);
    object.setTag(tag);
    object.setLayer(kEnvironmentLayer);
    object.transform().setPosition(point);
    if (box) {
      auto& shape = object.AddComponent<platform::BoxCollider>();
      // Reaches 150 units each way, so turning the point about the player cannot bring it clear.
      shape.setSize({300, 1, 300});
      made = &shape;
    } else {
      auto& shape = object.AddComponent<platform::SphereCollider>();
      shape.setRadius(1.5f);
      made = &shape;
    }
    object.SetActive(false);
  };
  platform::Collider *rock = nullptr, *grass = nullptr, *wall = nullptr;
  block("Rock", "Obstacle", rock, false);
  block("Grass", "Untagged", grass, false);
  block("Wall", "Obstacle", wall, true);
  for (const SpawnPosCase& c : cases) {
    SCOPED_TRACE(c.name);
    rock->gameObject().SetActive(c.obstacle);
    grass->gameObject().SetActive(c.plain);
    wall->gameObject().SetActive(c.cover);
    game->setArenaRadius(c.ring);
    Loop().RunFrames(2);
    // Opened just before the call, so the dodge messages counted below come from this one search.
    platform::LogCapture log;
    const glm::vec3 found = manager->CheckSpawnPos(point);
    const int dodges = static_cast<int>(std::count_if(log.records().begin(), log.records().end(), [](const auto& r) {
      return r.message == "Spawn Hit Obstacle";
    }));
    if (!c.found) {
      // An obstructed point and one outside the ring give the same answer, so the caller cannot
      // tell the two apart.
      EXPECT_EQ(found, CharacterManager::kNoPlace);
      continue;
    }
    // An untagged collider on the same layer must not move the point at all: the comparison is
    // exact, and no dodge may be logged.
    EXPECT_EQ(found == point, !c.moved);
    EXPECT_EQ(dodges > 0, c.moved);
    // Turned about the player: as far from him as before, clear of the rock.
    EXPECT_NEAR(flat::Length(found - PlayerAt()), flat::Length(point - PlayerAt()), 1e-3f);
    if (c.moved) { EXPECT_GT(flat::Length(found - point), 1.5f); }
  }
}

TEST_F(Manager, AnEntryWithNoPlaceWaitsAtTheFrontOfTheQueue) {
  Loop().RunSeconds(5);
  game->setArenaRadius(15);  // a direct approach would enter 22 units ahead
  StartMatch();
  // Moves the start back so that the waiting period ended a second ago; from here on only the ring
  // holds the entry up.
  game->setMatchStartTime(platform::Time::time() - game->gameSettings().spawnStartTime - 1);
  manager->behaviours = {EnemyBehaviour::DirectApproach};
  manager->enemySpawnLevels = {3, 4};
  manager->nextSpawnTime = platform::Time::time();
  const float due = manager->nextSpawnTime;
  Loop().RunFrames(3);
  EXPECT_TRUE(manager->enemies.empty());
  EXPECT_EQ(manager->enemySpawnLevels, (std::vector<int>{3, 4}));
  // A failed placement does not use up the turn: the time stays due, so the manager tries again on
  // the next frame with the same level.
  EXPECT_EQ(manager->nextSpawnTime, due);

  game->setArenaRadius(100);
  Loop().RunFrames(1);
  ASSERT_EQ(manager->enemies.size(), 1u);
  EXPECT_EQ(manager->enemies[0]->level(), 3);
  EXPECT_EQ(manager->enemySpawnLevels, (std::vector<int>{4}));
  // Only a successful entry moves the clock on to the next one.
  EXPECT_GT(manager->nextSpawnTime, platform::Time::time());
}

TEST_F(Manager, EntriesWaitForTheStartTimeKeepToTheMaximumAndStopWhenTheQueuesRunOut) {
  Tune(*game, [](GameSettings& settings) {
    for (CharacterSettings& character : settings.characterSettings) {
      // The maximum is lowered to 3 so that the end of this test can reach it with a handful of
      // entries.
      character.maxConcurrentEnemies = 3;
      character.characterVelocity = 0;  // nobody runs off into the ring
    }
  });
  SetPlayer(10);  // nobody hunts the player either
  Wait(8);
  game->setFakeParticipants({"Ghost"});
  manager->PrepareForMatch();
  // PrepareForMatch made 8 levels, one for each participant; cutting them to 2 lets the levels run
  // out while names still wait.
  manager->enemySpawnLevels.resize(2);  // fewer levels than participants
  Loop().RunSeconds(1);
  StartMatch();
  manager->nextSpawnTime = platform::Time::time();
  manager->nextFakeRemoveTime = platform::Time::time() + 1;

  const float start = game->gameSettings().spawnStartTime;
  Loop().RunSeconds(start - 0.2);
  EXPECT_TRUE(manager->enemies.empty());
  // An entry that falls due too early is put off and not saved up, so reaching the start time does
  // not let in a burst.
  EXPECT_GE(manager->nextSpawnTime, platform::Time::time());
  EXPECT_TRUE(game->fakeParticipants().empty());
  EXPECT_NE(std::find(refreshes.begin(), refreshes.end(), UIRefreshType::ParticipantCount), refreshes.end());

  platform::LogCapture log;
  // The clock stood 0.2 seconds before the start time, so this puts it 0.3 seconds past.
  game->setMatchStartTime(game->matchStartTime() - 0.5f);  // past the start time now
  manager->nextSpawnTime = platform::Time::time();
  Loop().RunFrames(2);
  ASSERT_EQ(manager->enemies.size(), 1u);
  EXPECT_TRUE(IsPassBy(*manager->enemies[0]));
  // One of the two levels is used already. The first of these turns takes the other, and the
  // remaining four find none.
  for (int i = 0; i < 5; ++i) {
    manager->nextSpawnTime = platform::Time::time();
    Loop().RunFrames(2);
  }
  EXPECT_EQ(manager->enemies.size(), 2u);  // the levels ran out
  // Four empty turns but a single message, so the log is not flooded while the queue stays empty.
  EXPECT_EQ(std::count_if(log.records().begin(), log.records().end(),
                          [](const auto& r) { return r.message.find("none enters") != std::string::npos; }),
            1);
  // More levels: entries go on up to the maximum.
  manager->enemySpawnLevels = {1, 1, 1, 1};
  // Four levels for five turns would be enough for six opponents; the maximum of 3 lets in just
  // one more.
  for (int i = 0; i < 5; ++i) {
    manager->nextSpawnTime = platform::Time::time();
    Loop().RunFrames(2);
  }
  EXPECT_EQ(manager->enemies.size(), 3u);
}

// One opponent per case, all put in the arena together. detected and left stand for what the
// player's detector would have noted, and removed is the expected outcome.
struct CullCase {
  const char* name;
  float distance;  // from the player, straight ahead
  float age;       // seconds since the entry
  bool detected, left, lastFive;
  bool removed;
};

TEST_F(Manager, OpponentsThePlayerCannotMeetAreCulled) {
  // enemyRemoveRange is a squared distance, hence the root; five more units put the opponent
  // clearly beyond it.
  const float far = std::sqrt(game->enemyRemoveRange()) + 5;
  const float probe = game->gameSettings().character().enemyRemoveCheckRadius;
  // An opponent never seen has to be both far and old: 6 seconds is enough, 4 is not. One seen and
  // left behind is judged by reach alone, detector radius plus probe, so it goes even at age 0.
  // The last five are spared however far and old they are.
  const CullCase cases[] = {
      {"never seen, far and old", far, 6, false, false, false, true},
      {"never seen, far but new", far, 4, false, false, false, false},
      {"never seen, near", 30, 60, false, false, false, false},
      {"one of the last five", far, 60, false, false, true, false},
      {"seen, left, out of reach", kDetectorRadius + probe + 3, 0, true, true, false, true},
      {"seen, left, still within reach", kDetectorRadius + probe - 1, 0, true, true, false, false},
      {"seen, not left", kDetectorRadius + probe + 3, 0, true, false, false, false},
  };
  // The "near" case stands at 30, which tests distance only if the limit lies beyond that.
  ASSERT_GT(far, 30);
  SetPlayer(10);
  StartMatch();
  manager->nextSpawnTime = 0;  // no entries meanwhile
  std::vector<std::pair<const CullCase*, Enemy*>> made;
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const CullCase& c = cases[i];
    // Steps of 40 degrees spread the seven opponents round the centre, up to 240, without changing
    // their distances.
    const glm::vec3 at = platform::Vector3::RotateAroundVertical({0, 0.5f, c.distance}, {}, 40.0f * i);
    Enemy& enemy = Opponent(1, 0, at);
    enemy.spawnTime = platform::Time::time() - c.age;
    enemy.isLastFive = c.lastFive;
    made.push_back({&c, &enemy});
  }
  Wait(3);  // too few waiting: nobody goes
  Loop().RunFrames(2);
  for (auto& [c, enemy] : made) {
    enemy->wasDetected = c->detected;
    enemy->didLeaveDetector = c->left;
  }
  Loop().RunFrames(1);
  // With three waiting all seven stay, even those marked for removal; with four the same opponents
  // are culled on the next frame.
  EXPECT_EQ(manager->enemies.size(), std::size(cases));

  Wait(4);
  Loop().RunFrames(1);
  for (auto& [c, enemy] : made) EXPECT_EQ(enemy->gameObject().activeSelf(), !c->removed) << c->name;

  // Nor in the death match.
  manager->PrepareForRestart();
  Wait(12);
  Enemy& old = Opponent(1, 0, {0, 0.5f, far});
  // Older than a minute and out of range, so the death match is the one thing that keeps it.
  old.spawnTime = -60;
  game->setDeathMatchStartTime(platform::Time::time());
  Loop().RunFrames(2);
  EXPECT_TRUE(old.gameObject().activeSelf());
  // Once the death match is off, the same opponent goes on the next frame, which shows that
  // nothing else was protecting it.
  game->setDeathMatchStartTime(0);
  Loop().RunFrames(1);
  EXPECT_FALSE(old.gameObject().activeSelf());
}

struct RankingCase {
  std::vector<std::pair<int, int>> enemies;  // level, points
  int ranking;
};

TEST_F(Manager, TheRankingCountsTheLiveOpponentsAndATiePutsThePlayerAhead) {
  // The ranking is one plus the opponents ahead, by level first and then by points. In the last
  // case (4, 0) and (5, 1) are ahead of the player's (3, 4), while (2, 6) is a level below and (3,
  // 4) is a tie, so he is third.
  const RankingCase cases[] = {
      {{}, 1},
      {{{3, 4}, {3, 4}}, 1},
      {{{3, 5}, {3, 4}}, 2},
      {{{4, 0}, {2, 6}, {3, 4}, {5, 1}}, 3},
  };
  SetPlayer(3, 4);
  for (const RankingCase& c : cases) {
    for (const auto& [level, points] : c.enemies) Opponent(level, points, {0, 0.5f, 40});
    manager->CalculatePlayerRanking();
    EXPECT_EQ(game->matchStats().ranking, c.ranking);
    manager->PrepareForRestart();
  }
}

TEST_F(Manager, BeatingTheLastOpponentWinsTheMatch) {
  for (const bool ghostLeft : {true, false}) {
    SCOPED_TRACE(ghostLeft ? "a never-seen participant is left" : "nobody else is left");
    game->setParticipants({"Rival", "Last"});
    game->setFakeParticipants({});
    if (ghostLeft) game->setFakeParticipants({"Ghost"});
    // Both rounds share one fixture, so the alive flag and the recorded events are reset, and the
    // win count belongs to this round alone.
    Config::isPlayerAlive = true;
    events.clear();
    SetPlayer(5);
    Enemy& rival = Opponent(2, 0, {0, 0.5f, 3});
    // Counted before the fight: with the ghost there is still somebody left after the rival falls,
    // without it there is not.
    ASSERT_EQ(game->activeParticipantCount(), ghostLeft ? 3 : 2);

    player->Fight(rival);
    EXPECT_FALSE(rival.gameObject().activeSelf());
    EXPECT_TRUE(manager->enemies.empty());
    EXPECT_EQ(Count(GameEventType::PlayerDidWin), ghostLeft ? 0 : 1);
    if (!ghostLeft) { EXPECT_EQ(game->matchStats().ranking, 1); }
    // It left its pieces behind.
    EXPECT_EQ(static_cast<int>(LivePieces().size()), game->PieceCount(2));
    // Takes the pieces back, or the next round would count them along with its own.
    manager->PrepareForRestart();
  }
}

TEST_F(Manager, PiecesFlyOutAreEatenByEitherSideAndArePooled) {
  SetPlayer(3);
  StartMatch();
  manager->nextSpawnTime = 0;
  Enemy& fallen = Opponent(2, 0, {20, 0.5f, 20});
  // Kept from before the elimination, because the pieces are measured from the spot where the
  // opponent fell.
  const glm::vec3 at = fallen.position();
  fallen.DidGetEliminated("You", EliminationType::Defeat);
  std::vector<platform::GameObject*> pieces = LivePieces();
  ASSERT_EQ(static_cast<int>(pieces.size()), game->PieceCount(2));
  ASSERT_GE(pieces.size(), 2u);
  const int worth = game->gameSettings().progression().characterPiecePoint;
  for (platform::GameObject* piece : pieces) {
    // Pieces start on a sphere of radius 2 round that spot, in its upper half.
    EXPECT_NEAR(glm::length(piece->transform().position() - at), 2, 1e-3f);
    EXPECT_GT(piece->transform().position().y, at.y);
    EXPECT_EQ(manager->characterPiecePoints.at(piece), worth);
    EXPECT_EQ(piece->layer(), FieldLayers::Piece());
  }
  const glm::vec3 before = pieces[0]->transform().position();
  Loop().RunSeconds(0.3);
  EXPECT_GT(flat::Length(pieces[0]->transform().position() - before), 0.05f);  // the impulse moved it

  // An opponent runs onto one, the player onto another.
  std::vector<SoundEventType> sounds;
  EventManager::soundEvent.Add([&](SoundEventType type) { sounds.push_back(type); });
  Enemy& eater = Opponent(1, 0, {-30, 0.5f, -30});
  // Two spots 40 units apart, so each character meets the piece meant for it and not the other's.
  pieces[0]->GetComponent<platform::Rigidbody>()->setPosition({20, 0.5f, 40});
  pieces[1]->GetComponent<platform::Rigidbody>()->setPosition({-20, 0.5f, 40});
  eater.transform().setPosition({20, 0.5f, 40});
  eater.rigidBody->setPosition({20, 0.5f, 40});
  player->rigidBody->setPosition({-20, 0.5f, 40});
  // Cleared so that only the player's coming pickup is recorded.
  collected.clear();
  Loop().RunFrames(3);
  EXPECT_FALSE(pieces[0]->activeSelf());
  EXPECT_FALSE(pieces[1]->activeSelf());
  EXPECT_EQ(eater.collectedCount(), worth);
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0].point, worth);
  // Two pieces were eaten, yet there is one sound and one collect event: the opponent's meal is
  // silent.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundEventType::CollectCharacterPiece), 1);
  // The return value is the points gained, so a piece already taken gives 0 and cannot be scored
  // again.
  EXPECT_EQ(manager->RemoveCharacterPiece(pieces[0]), 0);  // nothing twice

  // The rest go back at the end of the match and come out again next time.
  manager->PrepareForRestart();
  EXPECT_TRUE(LivePieces().empty());
  EXPECT_TRUE(manager->characterPiecePoints.empty());
  // The same number of pieces comes out again without a new child, so all of them were drawn from
  // the pool.
  const std::size_t children = manager->transform().children().size();
  manager->CreateCharacterPiece(2, at);
  EXPECT_EQ(static_cast<int>(LivePieces().size()), game->PieceCount(2));
  EXPECT_EQ(manager->transform().children().size(), children);
}

TEST_F(Manager, CharactersWearAndReturnTheModelsOfTheirLevel) {
  SetPlayer(1);
  platform::GameObject* first = player->character;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->transform().parent(), player->body);
  EXPECT_EQ(first->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(first->CompareTag("Player"));
  EXPECT_EQ(player->capsuleCollider, first->GetComponent<platform::CapsuleCollider>());
  EXPECT_TRUE(player->capsuleCollider->enabled());
  EXPECT_EQ(player->animator, first->GetComponent<platform::Animator>());
  // The model's animation events reach the character that wears it.
  Config::isPointerDown = false;
  player->setState(CharacterState::Run);
  first->GetComponent<platform::AnimationEventSender>()->EventHandler("DidCompleteAttack");
  EXPECT_EQ(player->state(), CharacterState::Idle);

  SetPlayer(2);
  EXPECT_NE(player->character, first);
  EXPECT_FALSE(first->activeSelf());
  // A model taken off goes back under the manager and into the pool slot of its own level, which
  // is where the next wearer finds it.
  EXPECT_EQ(first->transform().parent(), &manager->transform());
  EXPECT_EQ(manager->characterPool[1], (std::vector<platform::GameObject*>{first}));
  SetPlayer(1);
  EXPECT_EQ(player->character, first);  // reused, not made again

  Enemy& enemy = Opponent(3, 0, {0, 0.5f, 30});
  EXPECT_TRUE(enemy.character->CompareTag("Enemy"));
  // The model hangs on a body between it and the enemy, so its grandparent is the enemy itself.
  EXPECT_EQ(enemy.character->transform().parent()->parent(), &enemy.transform());
  EXPECT_EQ(CharacterOfModel(*enemy.capsuleCollider), &enemy);
  manager->RemoveEnemy(&enemy);
  EXPECT_EQ(manager->characterPool[3].size(), 1u);
}

TEST_F(Manager, PreloadingMakesOneModelPerLevelAndCleaningDropsTheWeakOnes) {
  SetPlayer(25);  // the player's first model waits in the pool; its own is out of reach
  // The baseline: as long as preloading is off or the guided match is active, preparing a match
  // must not add to this list.
  const std::vector<int> worn = manager->instantiatedCharacterLevels;
  Wait(10);
  manager->PrepareForMatch();
  EXPECT_EQ(manager->instantiatedCharacterLevels, worn);

  Config::defaultConfig.features.preloadCharacterTemplates = true;
  Config::matchTutorialActive = true;
  manager->PrepareForMatch();
  EXPECT_EQ(manager->instantiatedCharacterLevels, worn);

  Config::matchTutorialActive = false;
  manager->PrepareForMatch();
  std::vector<int> levels = manager->enemySpawnLevels;
  // Several entries may share a level but only one model is preloaded for it, so duplicates are
  // dropped before counting.
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  for (const int level : levels) {
    ASSERT_EQ(manager->characterPool[level].size(), 1u) << level;
    EXPECT_FALSE(manager->characterPool[level][0]->activeSelf());
  }
  manager->PrepareForMatch();  // no second copy
  for (const int level : levels) EXPECT_EQ(manager->characterPool[level].size(), 1u);

  // Cleaning drops the pooled models of levels below the league's reach.
  for (int level = 1; level <= 12; ++level)
    if (manager->characterPool[level].empty()) manager->PoolCharacter(level, manager->GetCharacterTemplate(level));
  // Unlocking a further league raises the difficulty level and with it the limit; a limit of 1 or
  // less would leave nothing to drop, hence the assertion.
  game->leagueManager.Unlock(game->leagueManager.lastUnlockedID() + 1, 10);
  const int limit = game->leagueDifficultyLevel() - game->maxWeakRange();
  ASSERT_GT(limit, 1);
  // These references do not keep the models alive. They turn false once a model is destroyed,
  // which shows that cleaning frees it and does not just take it out of the pool.
  std::vector<platform::Ref<platform::GameObject>> kept;
  for (int level = 1; level <= 12; ++level) kept.emplace_back(manager->characterPool[level][0]);
  manager->CleanCharacterPool();
  // The references are read after a frame has passed, so that the destruction has taken effect.
  Loop().RunFrames(1);
  for (int level = 1; level <= 12; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(manager->characterPool[level].empty(), level < limit);
    EXPECT_EQ(static_cast<bool>(kept[static_cast<std::size_t>(level - 1)]), level >= limit);
  }
}

TEST_F(Manager, TheEndOfAMatchCalmsTheOpponentsAndTheCleanUpPoolsThem) {
  SetPlayer(1);
  StartMatch();
  manager->nextSpawnTime = 0;
  Enemy& hunter = Opponent(5, 0, {0, 0.5f, 30}, false);
  hunter.setTarget(player);
  Loop().RunFrames(2);
  // A win only ends the hunt, on both sides of the link; the opponent runs on. The end of the
  // death match also brings it to a stop.
  manager->PrepareEndingMatch(GameEventType::PlayerDidWin);
  EXPECT_EQ(hunter.target(), nullptr);
  EXPECT_EQ(player->chaser, nullptr);
  EXPECT_EQ(hunter.state(), CharacterState::Run);

  manager->PrepareEndingMatch(GameEventType::DeathMatchOver);
  EXPECT_EQ(hunter.state(), CharacterState::Idle);
  EXPECT_EQ(hunter.rigidBody->velocity(), glm::vec3(0.0f));

  // Filled by hand so that the empty queues below are the restart's doing.
  manager->behaviours = {EnemyBehaviour::PassBy};
  manager->enemySpawnLevels = {1};
  manager->PrepareForRestart();
  EXPECT_TRUE(manager->enemies.empty());
  EXPECT_TRUE(manager->behaviours.empty());
  EXPECT_TRUE(manager->enemySpawnLevels.empty());
  EXPECT_FALSE(hunter.gameObject().activeSelf());
  // The next entry is the same opponent, fresh.
  Enemy& again = Opponent(2, 0, {0, 0.5f, 30});
  // The very same object comes back from the pool, so the Idle state and the old level 5 must have
  // been replaced.
  EXPECT_EQ(&again, &hunter);
  EXPECT_TRUE(again.gameObject().activeSelf());
  EXPECT_EQ(again.level(), 2);
  EXPECT_EQ(again.state(), CharacterState::Run);
}

TEST_F(Manager, BonusesArePlacedAheadOfThePlayerOnTheGround) {
  PlacePlayer({3, 0.5f, 2});
  player->setTargetDir({0, 0, 1});
  game->setArenaRadius(30);
  for (int i = 0; i < 20; ++i) {
    const glm::vec3 at = manager->GetBonusSpawnPosition();
    EXPECT_EQ(at.y, 0);
    // The origin is the answer when no place was found. It cannot be mistaken for a real one here,
    // since a bonus ahead of this player has x = 3.
    if (at == glm::vec3(0.0f)) continue;  // ran past the ring
    EXPECT_NEAR(at.x, 3, 1e-4f);
    // At least 8 units ahead of the player's z = 2; the next check keeps the spot inside the ring
    // of 30.
    EXPECT_GE(at.z - 2, 8 - 1e-3f);
    EXPECT_LT(at.x * at.x + at.z * at.z, 30 * 30);
  }
  game->setArenaRadius(5);  // every candidate lies past the ring
  // The nearest candidate would be at (3, 10), about 10.4 from the centre and so beyond a radius
  // of 5.
  EXPECT_EQ(manager->GetBonusSpawnPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Quillon
