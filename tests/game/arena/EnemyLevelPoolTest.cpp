/*
 * Checks the levels drawn for one match's opponents: how many lie above, at or below the league's
 * level, and in which order they stand. Tests build a game state through the fixture, mostly with
 * a helper that sets difficulty, level and ranges, and then read the pool. Draws are random, so
 * the checks use counts, bounds and sorted slices instead of exact lists, and several tests repeat
 * the draw. A test that builds a second game drops the engine first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// The opponents' levels of one match, drawn around the league's difficulty level.
class EnemyLevelPool : public MatchFixture {
 protected:
  // Difficulty and ranges go into every league of every settings variant, so it does not matter
  // which one is in force. The level is set on the active data alone. The pool holds one level for
  // each of the n participants set here.
  Gamification& Game(int n, float difficulty, int level, int weakRange, int strongerRange) {
    Gamification& game = Create();
    Tune(game, [&](GameSettings& settings) {
      for (Progression& progression : settings.progressions)
        for (LeagueData& league : progression.leagues) {
          league.difficulty = difficulty;
          league.weakRange = weakRange;
          league.strongerRange = strongerRange;
        }
    });
    game.leagueManager.activeData()->setDifficultyLevel(level);
    game.setParticipants(std::vector<std::string>(static_cast<std::size_t>(n), "Opponent"));
    return game;
  }

  // The range must lie inside the list, so callers assert the pool's size before slicing.
  static std::vector<int> Slice(const std::vector<int>& list, std::size_t first, std::size_t count) {
    return {list.begin() + static_cast<std::ptrdiff_t>(first), list.begin() + static_cast<std::ptrdiff_t>(first + count)};
  }
  static std::vector<int> Sorted(std::vector<int> list) {
    std::sort(list.begin(), list.end());
    return list;
  }
};

TEST_F(EnemyLevelPool, GroupsTheLevelsAroundTheLeagueLevelWeakestFirstStrongestLast) {
  Gamification& game = Game(10, 0.5f, 5, 2, 3);
  for (int draw = 0; draw < 20; ++draw) {
    const std::vector<int> pool = game.GetEnemyLevelPool();
    ASSERT_EQ(pool.size(), 10u);
    const std::vector<int> sorted = Sorted(pool);
    // Four stronger in 6..8, four weaker in 3..4, two at the league level.
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 5), 2);
    EXPECT_EQ(std::count_if(pool.begin(), pool.end(), [](int l) { return l >= 6 && l <= 8; }), 4);
    EXPECT_EQ(std::count_if(pool.begin(), pool.end(), [](int l) { return l >= 3 && l <= 4; }), 4);
    // One tenth at each end, then the lower half and the upper half of the rest.
    EXPECT_EQ(pool.front(), sorted.front());
    EXPECT_EQ(pool.back(), sorted.back());
    EXPECT_EQ(Sorted(Slice(pool, 1, 4)), Slice(sorted, 1, 4));
    EXPECT_EQ(Sorted(Slice(pool, 5, 4)), Slice(sorted, 5, 4));
  }
}

TEST_F(EnemyLevelPool, TheMiddleHalvesAreShuffled) {
  Gamification& game = Game(40, 0.5f, 10, 4, 4);
  bool shuffled = false;
  for (int draw = 0; draw < 10 && !shuffled; ++draw) {
    const std::vector<int> pool = game.GetEnemyLevelPool();
    // Forty opponents give end groups of 4 and halves of 16, so the lower half fills places 4 to
    // 19. A single draw could come out sorted by chance; one unsorted draw in ten is enough.
    shuffled = !std::is_sorted(pool.begin() + 4, pool.begin() + 20);
  }
  EXPECT_TRUE(shuffled);
}

TEST_F(EnemyLevelPool, DifficultyDecidesHowManyAreStrongerOrAtTheLevel) {
  struct Case {
    int n;
    float difficulty;
    int atLevel, stronger, weaker;
  };
  // s = round(d × n); ceil(0.15 s) of the stronger and ceil(0.15 (n − s)) of the rest sit at the level.
  for (const Case c : {Case{10, 0.0f, 2, 0, 8}, Case{10, 1.0f, 2, 8, 0}, Case{20, 0.25f, 1 + 3, 4, 12}}) {
    // For 20 at 0.25, s is 5: ceil(0.75) = 1 of those and ceil(2.25) = 3 of the other 15 sit at
    // the level, leaving 4 stronger and 12 weaker.
    Gamification& game = Game(c.n, c.difficulty, 10, 3, 3);
    const std::vector<int> pool = game.GetEnemyLevelPool();
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 10), c.atLevel) << c.n << " at " << c.difficulty;
    EXPECT_EQ(std::count_if(pool.begin(), pool.end(), [](int l) { return l > 10; }), c.stronger);
    EXPECT_EQ(std::count_if(pool.begin(), pool.end(), [](int l) { return l < 10; }), c.weaker);
    engine.reset();
  }
}

TEST_F(EnemyLevelPool, LevelsStayWithinTheLadder) {
  // Level 1 with a weak range of 5 would reach down to -4 if nothing held it.
  Gamification& game = Game(12, 0.5f, 1, 5, 3);
  for (int level : game.GetEnemyLevelPool()) EXPECT_GE(level, 1);
  engine.reset();
  Gamification& top = Game(12, 1.0f, 30, 2, 5);
  for (int level : top.GetEnemyLevelPool()) EXPECT_LE(level, top.maxCharacterLevel());
}

TEST_F(EnemyLevelPool, SmallFieldsHaveNoEndGroups) {
  // Four: a tenth rounds to 0 and the halves are two and two. Five: 0.5 rounds to 0
  // and 2.5 to 2.
  for (const int n : {4, 5}) {
    Gamification& game = Game(n, 0.5f, 8, 3, 3);
    for (int draw = 0; draw < 10; ++draw) {
      const std::vector<int> pool = game.GetEnemyLevelPool();
      const std::vector<int> sorted = Sorted(pool);
      ASSERT_EQ(pool.size(), static_cast<std::size_t>(n));
      EXPECT_EQ(Sorted(Slice(pool, 0, 2)), Slice(sorted, 0, 2)) << n;
    }
    engine.reset();
  }
}

TEST_F(EnemyLevelPool, TheWidestWeakRangeOfAllLeaguesIsKept) {
  Gamification& game = Create();
  int widest = 0;
  // The expected value comes from the active progression as authored, so this test leaves the
  // leagues untuned.
  for (const LeagueData& league : game.gameSettings().progression().leagues) widest = std::max(widest, league.weakRange);
  EXPECT_GT(widest, 0);
  EXPECT_EQ(game.maxWeakRange(), widest);
}

}  // namespace
}  // namespace Quillon
