/*
 * Runs opponents against the player and each other in a small physics arena, and checks when they
 * keep, drop or hand over a chase, how a chase's speed falls and recovers, and who falls in a
 * collision. The fixture builds the arena, fills the participant list and starts the match before
 * each test. A test then places opponents, sets levels or targets, lets time pass and reads
 * targets, the player's chaser link or the manager's pool. Opponents are held still by a zero
 * speed multiplier, except in the collision test.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/arena/Enemy.h"
#include "game/config/Config.h"
#include "platform/math/FlatPlane.h"
#include "platform/time/Time.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {
namespace flat = platform::flat;

class EnemyConduct : public ArenaFixture {
 protected:
  void SetUp() override {
    // Has to come first: it creates the game that the next two calls write to.
    BuildArena();
    game->setParticipants(std::vector<std::string>(12, "Rival"));
    StartMatch();
  }
  // Version and cohort change together, and the config is then asked whether it reads them as
  // intended. A failed ASSERT_EQ leaves just this helper; the calling test runs on.
  void UseEasyChase(bool on) {
    Config::initialVersionNum = on ? 1022 : 1000;
    Config::cohorts = {on ? "EC" : "", "", ""};
    ASSERT_EQ(Config::isEasyChase(), on);
  }
  const CharacterSettings& settings() const { return game->gameSettings().character(); }
};

TEST_F(EnemyConduct, AChaseEndsAtOnceWhenTheTargetGrowsPastTheHunter) {
  SetPlayer(2);
  Enemy& hunter = Opponent(3, 0, {0, 0.5f, 4});
  hunter.setTarget(player);
  Loop().RunFrames(3);
  ASSERT_EQ(hunter.target(), player);
  ASSERT_EQ(player->chaser, &hunter);
  EXPECT_LT(flat::Length(hunter.targetPos - player->rigidBody->position()), 1e-3f);

  // Level 4 now outranks the hunter's 3. Both ends of the link must clear, the hunter's target and
  // the player's chaser.
  SetPlayer(4);
  Loop().RunFrames(2);
  EXPECT_EQ(hunter.target(), nullptr);
  EXPECT_EQ(player->chaser, nullptr);
  EXPECT_EQ(hunter.state(), CharacterState::Run);
  // Off to a random point of the square around the centre.
  EXPECT_GT(flat::Length(hunter.targetPos - player->rigidBody->position()), 1.0f);
  EXPECT_LE(std::abs(hunter.targetPos.x), hunter.randTargetDistance);
  EXPECT_LE(std::abs(hunter.targetPos.z), hunter.randTargetDistance);
  EXPECT_FLOAT_EQ(hunter.targetPos.y, hunter.position().y);
}

TEST_F(EnemyConduct, ReachingARandomPointDrawsTheNextOne) {
  Enemy& walker = Opponent(1, 0, {30, 0.5f, 30});
  // Half a unit away already counts as reached, so a standing walker still draws a new point.
  walker.SetTarget(walker.position() + glm::vec3(0.5f, 0, 0));
  Loop().RunFrames(2);
  EXPECT_GT(flat::Length(walker.targetPos - walker.position()), 1.0f);
  // A point a collectible stands on is not given up that way.
  platform::GameObject& chicken = Loop().scene().CreateObject("Chicken");
  chicken.transform().setPosition(walker.position() + glm::vec3(0.5f, 0, 0));
  // Setting the collectible is enough: the walker moves its target position onto it by itself. The
  // distance is the same half unit as before, but the point is kept until the chicken goes
  // inactive.
  walker.targetCollectible = &chicken;
  Loop().RunFrames(2);
  EXPECT_LT(flat::Length(walker.targetPos - chicken.transform().position()), 1e-3f);
  chicken.SetActive(false);
  Loop().RunFrames(2);
  EXPECT_EQ(walker.targetCollectible, nullptr);
  EXPECT_GT(flat::Length(walker.targetPos - walker.position()), 1.0f);
}

struct ChaseLimitCase {
  const char* name;
  bool easy;
  bool far;          // beyond the stop-chase range
  float (*endsAfter)(const CharacterSettings&);  // null: not within the watch
};

TEST_F(EnemyConduct, ChasesEndByTheCohortsTimeLimits) {
  const ChaseLimitCase cases[] = {
      {"easy, near: the longest chase", true, false, [](const CharacterSettings& s) { return s.enemyMaxChaseDuration; }},
      {"easy, far: the first chase time", true, true,
       [](const CharacterSettings& s) { return s.enemyInitialChaseDuration; }},
      {"classic, far: the first chase time", false, true,
       [](const CharacterSettings& s) { return s.enemyInitialChaseDuration; }},
      {"classic, near: no limit", false, false, nullptr},
  };
  SetPlayer(1);
  for (const ChaseLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseEasyChase(c.easy);
    const float stopRange = std::sqrt(game->enemyStopChaseRangeSqr());
    // If the two limits were equal, the near and far cases could not be told apart.
    ASSERT_GT(settings().enemyMaxChaseDuration, settings().enemyInitialChaseDuration);
    Enemy& hunter = Opponent(5, 0, {0, 0.5f, c.far ? stopRange + 3 : 4});
    hunter.setTarget(player);
    if (c.endsAfter) {
      const float limit = c.endsAfter(settings());
      // The two runs bracket the limit: the chase must still hold 0.1 s before it and be over 0.1
      // s after it.
      Loop().RunSeconds(limit - 0.1);
      EXPECT_EQ(hunter.target(), player);
      Loop().RunSeconds(0.2);
      EXPECT_EQ(hunter.target(), nullptr);
      EXPECT_EQ(player->chaser, nullptr);
    } else {
      // One second past the longer limit, so neither limit can have applied.
      Loop().RunSeconds(settings().enemyMaxChaseDuration + 1);
      EXPECT_EQ(hunter.target(), player);
    }
    // The next case must start without this hunter, which in the last case is still chasing the
    // player.
    manager->RemoveEnemy(&hunter);
  }
}

TEST_F(EnemyConduct, AChaseSlowsToTheFloorThenStartsAgainAndRunsFullInTheDeathMatch) {
  SetPlayer(1);
  Enemy& hunter = Opponent(5, 0, {0, 0.5f, 4});
  hunter.setTarget(player);
  const float floor = settings().minChaseVelocityMultiplier;
  ASSERT_LT(game->chaseVelocityDecrement(), 1.0f);
  float lowest = 1;
  bool restarted = false;
  for (int step = 0; step < 2000 && !restarted; ++step) {
    const float before = hunter.chaseVelocityMultiplier;
    // Stepped by hand, with a cap of 2000 steps so that a chase that never restarts fails instead
    // of looping forever. A restart is a jump from below 1 to exactly 1; the opening steps at 1 do
    // not count.
    hunter.FixedUpdate();
    lowest = std::min(lowest, hunter.chaseVelocityMultiplier);
    restarted = before < 1 && hunter.chaseVelocityMultiplier == 1;
  }
  EXPECT_TRUE(restarted);
  EXPECT_LE(lowest, floor);
  // The last slowing step starts no lower than the floor, so it ends at most one decrement below
  // it. With a floor of 0.8 and a decrement of 0.9 the values run 1, 0.9, 0.81, 0.729, and 0.8 ×
  // 0.9 = 0.72 is the bound. The 1e-6 absorbs float rounding.
  EXPECT_GT(lowest, floor * game->chaseVelocityDecrement() - 1e-6f);

  hunter.chaseVelocityMultiplier = 0.9f;
  game->setDeathMatchStartTime(platform::Time::time());
  ASSERT_TRUE(game->deathMatchStarted());
  for (int step = 0; step < 5; ++step) hunter.FixedUpdate();
  EXPECT_EQ(hunter.chaseVelocityMultiplier, 1);
}

TEST_F(EnemyConduct, SensingThePlayerHuntsTakesOverOrTurnsAway) {
  SetPlayer(3);
  const float spawnRange = settings().spawnRange;

  // A stronger one already hunting something else lets the player pass.
  Enemy& prey = Opponent(1, 0, {40, 0.5f, 40});
  Enemy& busy = Opponent(5, 0, {0, 0.5f, 4});
  busy.setTarget(&prey);
  Loop().RunFrames(3);
  EXPECT_EQ(busy.target(), &prey);
  EXPECT_EQ(player->chaser, nullptr);

  // A free stronger one takes the player over from the old hunter, which turns off.
  Enemy& old = Opponent(6, 0, {-40, 0.5f, -40});
  old.setTarget(player);
  Enemy& newcomer = Opponent(5, 0, {4, 0.5f, 0});
  Loop().RunFrames(3);
  EXPECT_EQ(newcomer.target(), player);
  EXPECT_EQ(player->chaser, &newcomer);
  EXPECT_EQ(old.target(), nullptr);
  EXPECT_NEAR(glm::length(old.targetPos), spawnRange, 1e-3f);

  // A weaker one turns away a second later.
  Enemy& weak = Opponent(1, 0, {-4, 0.5f, 0});
  const glm::vec3 first = weak.targetPos;
  // Checks at 0.5 s and 1.2 s lie on either side of the one second delay.
  Loop().RunSeconds(0.5);
  EXPECT_EQ(weak.targetPos, first);
  Loop().RunSeconds(0.7);
  EXPECT_NEAR(glm::length(weak.targetPos), spawnRange, 1e-3f);
  EXPECT_EQ(weak.target(), nullptr);
}

struct ClashCase {
  const char* name;
  int levelA, pointsA, levelB, pointsB;
  BonusType bonusB;
  bool bFalls;
};

TEST_F(EnemyConduct, OnlyTheStrongerOpponentActsWhenTwoCollide) {
  const ClashCase cases[] = {
      {"equal", 3, 2, 3, 2, BonusType::None, false},
      {"more points", 3, 3, 3, 2, BonusType::None, true},
      {"higher level", 4, 0, 3, 6, BonusType::None, true},
      {"shielded weaker", 4, 0, 3, 0, BonusType::Shield, false},
  };
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The two start 3 apart on one line and each heads for a point beyond the other, so they must
    // meet. At z = 40 they are clear of the detector around the player.
    Enemy& a = Opponent(c.levelA, c.pointsA, {-1.5f, 0.5f, 40}, false);
    Enemy& b = Opponent(c.levelB, c.pointsB, {1.5f, 0.5f, 40}, false);
    b.setActiveBonus(c.bonusB);
    b.bonusStartTime = platform::Time::time();
    // Long enough that the shield cannot run out during the 0.6 s watched.
    b.bonusDuration = 100;
    a.SetTarget({10, 0.5f, 40});
    b.SetTarget({-10, 0.5f, 40});
    Loop().RunSeconds(0.6);
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_EQ(b.gameObject().activeSelf(), !c.bFalls);
    // Exactly one entry: a fallen opponent goes back to the pool once, not twice.
    const bool bPooled = std::count(manager->enemyPool.begin(), manager->enemyPool.end(), &b) == 1;
    EXPECT_EQ(bPooled, c.bFalls);
    if (c.bFalls) { EXPECT_EQ(a.target(), nullptr); }
    // Clears the field, as the next pair is placed on the same two spots.
    manager->PrepareForRestart();
  }
}

}  // namespace
}  // namespace Quillon
