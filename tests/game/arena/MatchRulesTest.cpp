/*
 * Checks the rules that frame a match: how many take part and when they enter or drop out, the
 * ring and its death match, bonuses, speed, collecting and levels, and how a match is won and
 * ended. Most tests create a bare game state, write chosen numbers into every settings variant and
 * compare the results with values worked out by hand. Events and refreshes raised on the way are
 * recorded by the fixture, and tests clear the records before the step they watch. The ending
 * tests load the real main scene instead, because the scene drives that routine over time.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/arena/CharacterManager.h"
#include "game/config/Config.h"
#include "game/core/Engine.h"
#include "game/scene/MainScene.h"
#include "platform/time/Time.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

using testing::Contains;

class MatchRules : public MatchFixture {};

struct ParticipantCase {
  float startRadius;
  int minCount;
  int maxCount;
  int expected;
};

TEST_F(MatchRules, ParticipantCountRoundsTheRadiusUpToThreesAndClamps) {
  Gamification& game = Create();
  const ParticipantCase cases[] = {
      {10, 10, 40, 10},  // r 12: a is about 0.48, rounds to 0, so the lower bound
      {28, 10, 40, 12},  // r 30: a is about 3.0
      {30, 10, 40, 12},  // a multiple of 3 stays as it is
      {30.5f, 10, 40, 16},  // r 33: a is about 3.64
      {60, 10, 40, 40},  // 48 before the upper bound
      {45, 4, 200, 28},  // r 45: a is about 6.76
      {28, 20, 15, 20},  // crossed bounds: the lower one wins
  };
  // The counts come out as four times the rounded a, and a grows with the square of the radius.
  // For 30.5 the radius goes up to 33, a is 3.64, rounds to 4 and gives 16; left at 30.5 it would
  // be about 3.1 and give 12. With crossed bounds the order matters: 12 capped at 15 and then
  // raised to 20 gives 20, while the other order would end at 15.
  for (const ParticipantCase& c : cases) {
    Tune(game, [&](GameSettings& s) {
      s.minParticipantCount = c.minCount;
      s.maxParticipantCount = c.maxCount;
    });
    EXPECT_EQ(game.GetParticipantCount(c.startRadius), c.expected) << "radius " << c.startRadius;
  }
  // The last case left the bounds crossed at 20 and 15; these wide ones let the computed 28
  // through for the overload that takes a league.
  Tune(game, [](GameSettings& s) {
    s.minParticipantCount = 4;
    s.maxParticipantCount = 200;
  });
  LeagueData league;
  league.areaStartRadius = 45;
  EXPECT_EQ(game.GetParticipantCount(league), 28);
}

TEST_F(MatchRules, FakeCountRoundsHalvesToEven) {
  Gamification& game = Create();
  SetLeague(game, 10);  // below every bound: the count is the lower bound
  Tune(game, [](GameSettings& s) { s.fakeEnemyRate = 0.25f; });
  for (const auto& [participants, fakes] : {std::pair{10, 2}, {14, 4}, {12, 3}, {40, 10}}) {
    // Equal bounds pin the participant count to the number wanted. At a rate of 0.25, 10 gives 2.5
    // and goes down to 2, while 14 gives 3.5 and goes up to 4; rounding halves away from zero
    // would turn the first into 3.
    Tune(game, [&](GameSettings& s) { s.minParticipantCount = s.maxParticipantCount = participants; });
    EXPECT_EQ(game.participantCount(), participants);
    EXPECT_EQ(game.fakeEnemyCount(), fakes) << participants << " participants";
  }
}

TEST_F(MatchRules, PreparationDrawsRealAndFakeParticipantsFromRotatingNames) {
  Gamification& game = Create();
  SetLeague(game, 28);
  Tune(game, [](GameSettings& s) {
    s.minParticipantCount = 10;
    s.maxParticipantCount = 40;
    s.fakeEnemyRate = 0.25f;
  });
  const std::vector<std::string> names = game.nickNameList();
  // The checks below read names[12], and the first match uses up twelve names.
  ASSERT_GT(names.size(), 12u);
  // A leftover elimination, so that the reset to 0 shows.
  game.setMatchStats({.eliminateCount = 3});
  refreshes.clear();

  game.PrepareForMatch();
  // A radius of 28 gives 12 participants. A quarter of them are fake, so the total splits into 3
  // fake and 9 real instead of growing to 15.
  EXPECT_EQ(game.participants().size(), 9u);
  EXPECT_EQ(game.fakeParticipants().size(), 3u);
  EXPECT_EQ(game.startParticipantsCount(), 12);
  EXPECT_EQ(game.activeParticipantCount(), 12);
  EXPECT_EQ(game.matchStats().eliminateCount, 0);
  EXPECT_THAT(refreshes, Contains(UIRefreshType::ParticipantCount));
  // The twelve names used went to the back; the next match starts with the thirteenth.
  EXPECT_EQ(game.nickNameList().size(), names.size());
  EXPECT_EQ(game.nickNameList().front(), names[12]);
  EXPECT_EQ(game.nickNameList().back(), names[11]);

  game.PrepareForMatch();
  EXPECT_EQ(game.startParticipantsCount(), 12);
  // Two matches have used 24 names, and the modulo covers a list shorter than that: with 20 names
  // the front is names[4].
  EXPECT_EQ(game.nickNameList().front(), names[24 % names.size()]);
}

TEST_F(MatchRules, PreparationWithoutNamesLeavesTheArenaEmptyInsteadOfHanging) {
  Gamification& game = Create();
  // Names are taken from the front and put to the back, so an empty list offers nothing to draw.
  // The preparation has to stop there with no participants.
  game.setNickNameList({});
  game.PrepareForMatch();
  EXPECT_TRUE(game.participants().empty());
  EXPECT_TRUE(game.fakeParticipants().empty());
  EXPECT_EQ(game.startParticipantsCount(), 0);
}

TEST_F(MatchRules, EntryAndDropOutIntervalsSpreadTheLobbyOverTheClosingRing) {
  Gamification& game = Create();
  SetLeague(game, 28, 100);
  Tune(game, [](GameSettings& s) {
    s.minParticipantCount = 10;
    s.maxParticipantCount = 40;
    s.fakeEnemyRate = 0.25f;  // 12 participants, 3 of them fake
    s.spawnStartTime = 5;
    s.deathMatchDuration = 15;
    s.areaMinRadius = 8;
    s.spawnMinRadius = 16;
  });
  // Real entries share the time before the death match; drop-outs the whole match.
  EXPECT_FLOAT_EQ(game.enemySpawnFreq(), 80.0f / 20.0f * 16.0f / 9.0f);
  EXPECT_FLOAT_EQ(game.fakeEnemyRemoveFreq(), 95.0f / 20.0f * 16.0f / 3.0f);

  // Moves the clock off zero, so that a due time differs from a bare interval.
  Loop().RunSeconds(2);
  const float now = platform::Time::time();
  EXPECT_FLOAT_EQ(game.enemySpawnTime(), now + game.enemySpawnFreq());
  EXPECT_FLOAT_EQ(game.fakeEnemyRemoveTime(), now + game.fakeEnemyRemoveFreq());
  game.setMatchStartTime(0.5f);
  EXPECT_FLOAT_EQ(game.matchTime(), now - 0.5f);

  // No fake participants: none is ever due to drop out.
  Tune(game, [](GameSettings& s) { s.fakeEnemyRate = 0; });
  // Infinity lies beyond any clock reading, so a comparison with the current time never finds a
  // drop-out due.
  EXPECT_EQ(game.fakeEnemyRemoveTime(), std::numeric_limits<float>::infinity());
}

TEST_F(MatchRules, RadiusAndChaseDecrementComeFromTheLeague) {
  Gamification& game = Create();
  game.setMinRadius(20);
  game.setMaxRadius(60);
  for (const auto& [league, clamped] : {std::pair{28.0f, 28.0f}, {70.0f, 60.0f}, {12.0f, 20.0f}}) {
    SetLeague(game, league);
    // The radius is held within 20 to 60, while the start radius stays as the league has it: 70
    // reads as 60 in one and as 70 in the other.
    EXPECT_EQ(game.radius(), clamped);
    EXPECT_EQ(game.areaStartRadius(), league);
  }
  Tune(game, [](GameSettings& s) {
    for (CharacterSettings& c : s.characterSettings) c.chaseVelocityDecrement = 0.97f;
    // A league value of 0 means not set, and the character settings' 0.97 applies. Once the league
    // has a value of its own, that one wins. Just the first league is written, so the checks rely
    // on it being the active one.
    for (Progression& p : s.progressions) p.leagues[0].chaseVelocityDecrement = 0;
  });
  EXPECT_EQ(game.chaseVelocityDecrement(), 0.97f);
  Tune(game, [](GameSettings& s) {
    for (Progression& p : s.progressions) p.leagues[0].chaseVelocityDecrement = 0.9f;
  });
  EXPECT_EQ(game.chaseVelocityDecrement(), 0.9f);
}

TEST_F(MatchRules, BonusCountGrowsLogarithmicallyAndNeverDropsBelowOne) {
  Gamification& game = Create();
  Tune(game, [](GameSettings& s) { s.areaMinStartRadius = 28; });
  // log base 1.75 of (radius - 26), times 1.75, rounded, plus one.
  for (const auto& [radius, count] : {std::pair{28.0f, 3}, {60.0f, 12}, {40.0f, 9}, {27.0f, 1}, {26.5f, 1}, {20.0f, 1}}) {
    SetLeague(game, radius);
    // For 40, log base 1.75 of 14 is about 4.72, times 1.75 about 8.25, rounded 8, plus one 9. At
    // 27 the logarithm is 0. At 26.5 the sum would be -1, and at 20 there is no real logarithm, so
    // both end at the floor of one.
    EXPECT_EQ(game.bonusCount(), count) << "radius " << radius;
  }
}

struct SpeedCase {
  int version;
  float progress;
  float expected;
};

TEST_F(MatchRules, SpeedCurveRunsFromTheFullBoostDownToOneOnBothVersions) {
  Gamification& game = Create();
  Tune(game, [](GameSettings& s) {
    for (CharacterSettings& c : s.characterSettings) c.speedBoost = 2;
  });
  // Goes with the boost set above and has to change with it: a boost of 3 would need the root of
  // 2, about 1.414.
  game.setSpeedBoostSqr(1);  // the root of the boost's excess, as made from a boost of 2
  const SpeedCase cases[] = {
      {1009, 0.0f, 2.0f},      {1009, 1.0f, 1.0f},
      {1009, 0.1f, 1.53923f},  // the early exponent, 0.7
      {1009, 0.25f, 1.49833f},  // from the comparison on, the late exponent 0.3
      {1009, 0.5f, 1.45259f},  {1008, 0.0f, 2.0f},  {1008, 1.0f, 1.0f},
      {1008, 0.5f, 1.25f},     // one plus the square of the remaining share
  };
  for (const SpeedCase& c : cases) {
    Config::initialVersionNum = c.version;
    // The tolerance fits expected values written to five decimals.
    EXPECT_NEAR(game.GetSpeedMultiplier(c.progress), c.expected, 1e-4f)
        << "version " << c.version << " progress " << c.progress;
  }
}

TEST_F(MatchRules, BonusesLastTheirAuthoredTime) {
  Gamification& game = Create();
  const CharacterSettings& character = game.gameSettings().character();
  for (bool isPlayer : {true, false}) {
    // The player and the opponents get the same durations, so the flag must make no difference.
    EXPECT_EQ(game.GetBonusDuration(BonusType::SpeedBooster, isPlayer), character.speedBoostDuration);
    EXPECT_EQ(game.GetBonusDuration(BonusType::Shield, isPlayer), character.shieldDuration);
  }
}

TEST_F(MatchRules, CollectingPastTheTargetRaisesTheLevelAndLosesTheRest) {
  Gamification& game = Create();
  game.setPlayerLevel(1);
  const int target = game.TargetPoint(1);
  // Keeps the starting collection above zero.
  ASSERT_GT(target, 2);
  game.setCurrentCollection(target - 2);
  events.clear();
  refreshes.clear();

  // Two points fill the level and the other 13 are dropped, so the collection restarts at 0. The
  // statistics still count all 15.
  game.DidCollect(15, glm::vec3(1, 0, 2));
  EXPECT_EQ(game.playerLevel(), 2);
  EXPECT_EQ(game.currentCollection(), 0);
  EXPECT_EQ(game.matchStats().upgradeCount, 1);
  EXPECT_EQ(game.matchStats().collectibleCount, 1);
  EXPECT_EQ(game.matchStats().collectiblePoints, 15);
  EXPECT_EQ(Count(GameEventType::PlayerShallUpgrade), 1);
  EXPECT_THAT(refreshes, Contains(UIRefreshType::All));
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0].pos, glm::vec3(1, 0, 2));
  EXPECT_EQ(collected[0].point, 15);
  EXPECT_EQ(game.collectionLabel(), "0/" + std::to_string(game.TargetPoint(2)));

  game.DidCollect(1, glm::vec3(0));
  EXPECT_EQ(game.playerLevel(), 2);
  EXPECT_EQ(game.currentCollection(), 1);
  // The fill rate is measured against the new level's target, not the old one.
  EXPECT_FLOAT_EQ(game.collectionFillRate(), 1.0f / static_cast<float>(game.TargetPoint(2)));
}

TEST_F(MatchRules, AtTheTopLevelTheCollectionStaysFull) {
  Gamification& game = Create();
  const int top = game.maxCharacterLevel();
  ASSERT_GT(top, 1);
  game.setPlayerLevel(top);
  game.setCurrentCollection(game.TargetPoint(top) - 1);
  events.clear();

  game.DidCollect(5, glm::vec3(0));
  // The first call overshoots by 4 and is cut to the target; the second shows that a full
  // collection neither grows nor wraps round to 0.
  game.DidCollect(5, glm::vec3(0));
  EXPECT_EQ(game.playerLevel(), top);
  EXPECT_EQ(game.currentCollection(), game.TargetPoint(top));
  EXPECT_EQ(Count(GameEventType::PlayerShallUpgrade), 0);
  EXPECT_EQ(game.matchStats().upgradeCount, 0);
  EXPECT_FLOAT_EQ(game.collectionFillRate(), 1.0f);
  // Past the ladder's end a level reads the top entry.
  EXPECT_EQ(game.TargetPoint(top + 5), game.TargetPoint(top));
}

TEST_F(MatchRules, DeathMatchStartsOnceWhenTheRingReachesItsRadius) {
  Gamification& game = Create();
  Tune(game, [](GameSettings& s) { s.battleRoyaleVisibilityRadius = 6; });
  game.setDeathMatchSqrRadius(144);  // radius 12
  // A start time of 0 stands for no death match, so the clock has to leave zero before one starts.
  Loop().RunSeconds(1);

  game.setArenaRadius(20);
  EXPECT_EQ(game.arenaSqrRadius(), 400);
  // The visibility radius comes off before squaring: (20 - 6)² = 196.
  EXPECT_EQ(game.battleRoyaleCheckSqrRadius(), 196);
  // 12.01² is about 144.24, still just above the 144 that starts the death match.
  game.setArenaRadius(12.01f);
  EXPECT_EQ(game.deathMatchStartTime(), 0);
  EXPECT_FALSE(game.deathMatchStarted());

  game.setArenaRadius(12);
  const float started = platform::Time::time();
  EXPECT_EQ(game.deathMatchStartTime(), started);
  EXPECT_TRUE(game.deathMatchStarted());
  Loop().RunSeconds(1);
  game.setArenaRadius(9);
  // The ring goes on shrinking, but the start time must keep its first value.
  EXPECT_EQ(game.deathMatchStartTime(), started);

  // Within the visibility radius the ring is always in view.
  game.setArenaRadius(4);
  // 4 - 6 is -2, whose square would be a misleading 4, so the result is held at 0.
  EXPECT_EQ(game.battleRoyaleCheckSqrRadius(), 0);

  Config::matchTutorialActive = true;
  // The start time is still set; the guided match alone turns the answer to false.
  EXPECT_FALSE(game.deathMatchStarted());
}

TEST_F(MatchRules, TheLastOneStandingWinsOnlyWhileAlive) {
  Gamification& game = Create();
  game.setParticipants({"Ava"});
  game.setFakeParticipants({"Zed", "Kip"});
  Config::isPlayerAlive = true;
  Config::isPointerDown = true;
  // An opponent on the field counts as much as one still to enter.
  auto& manager = Loop().scene().CreateObject("CharacterManager").AddComponent<CharacterManager>();
  // The entry is there to be counted, not used, so no frame is run while it is in the list.
  manager.enemies.push_back(nullptr);

  EXPECT_EQ(game.GetFakeNickname(), "Zed");
  EXPECT_EQ(game.GetFakeNickname(), "Kip");
  // Ava, still to enter, and the one on the field. Both fakes have dropped out, yet two remain, so
  // nobody has won.
  EXPECT_EQ(game.activeParticipantCount(), 2);
  EXPECT_EQ(Count(GameEventType::PlayerDidWin), 0);

  manager.enemies.clear();
  // Emptying the list directly tells the game nothing, so the check is called by hand. The count
  // is down to one, which is a win.
  game.CheckLastOneStanding();
  EXPECT_EQ(Count(GameEventType::PlayerDidWin), 1);
  EXPECT_EQ(game.matchStats().ranking, 1);
  EXPECT_FALSE(Config::isPointerDown);

  Config::isPlayerAlive = false;
  // Set back to 0 so that a ranking given to a dead player would show.
  game.setMatchRanking(0);
  game.CheckLastOneStanding();
  EXPECT_EQ(Count(GameEventType::PlayerDidWin), 1);
  EXPECT_EQ(game.matchStats().ranking, 0);
  EXPECT_EQ(game.GetNickname(), "Ava");
  EXPECT_EQ(game.GetNickname(), "");
}

// The ending runs in the real scene, started by the scene driver.
class MatchEnding : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    RegisterMainScene();
    Loop().LoadScene(kMainSceneName);
    Loop().RunFrames(2);
    // A regular match: the guided first one ends on the screen's own, shorter routine.
    Config::matchTutorialActive = false;
  }
};

TEST_F(MatchEnding, TheMatchStaysActiveForThePostEliminationTime) {
  for (GameEventType end : {GameEventType::PlayerDidGetEliminated, GameEventType::PlayerDidWin,
                            GameEventType::DeathMatchOver}) {
    Gamification& game = *Gamification::Instance();
    const float wait = game.gameSettings().postEliminationMatchTime;
    // The first run below lasts wait - 0.1, which has to be positive.
    ASSERT_GT(wait, 0.1f);
    EventManager::Instance()->SendEvent(GameEventType::ShallStartMatch);
    // Gives the ending a start time to clear, so the 0 expected afterwards means something.
    game.setDeathMatchStartTime(platform::Time::time());
    ASSERT_TRUE(Config::isMatchActive());

    EventManager::Instance()->SendEvent(end);
    // The end is bracketed by 0.1 s on each side: still active just before the wait is over,
    // inactive just after.
    Loop().RunSeconds(wait - 0.1f);
    EXPECT_TRUE(Config::isMatchActive());
    Loop().RunSeconds(0.2);
    EXPECT_FALSE(Config::isMatchActive());
    EXPECT_EQ(game.deathMatchStartTime(), 0);
    // The screen's level end, which cleans the match up, is over before the next one.
    Loop().RunSeconds(3.5);
  }
}

}  // namespace
}  // namespace Quillon
