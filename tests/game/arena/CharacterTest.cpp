/*
 * Checks the rules a character applies to itself: levels, strength, hunting, bonuses and the ring.
 * The tests drive characters through their setters and CheckSafeArea, and run the loop only where
 * time matters. Outcomes are read from the character, from the match's recorded events and from
 * the bonus events the fixture collects. Setters have side effects, such as a level-up when points
 * pass the target, so the order of set-up counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/arena/Character.h"
#include "game/config/Config.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

class CharacterRules : public MatchFixture {
 protected:
  void SetUp() override {
    game = &Create();
    EventManager::bonusEvent.Add([this](Character* who, BonusType type) { bonuses.push_back({who, type}); });
  }

  // The shield is attached before any bonus is set, since BonusType::Shield switches this child
  // object on. Level goes before points because the point target depends on the level. Clearing
  // the recorded events last drops anything raised during set-up.
  Character& Make(CharacterSide side, int level, int points = 0) {
    auto& scene = Loop().scene();
    platform::GameObject& object = scene.CreateObject("Creature");
    Character& character = object.AddComponent<Character>();
    platform::GameObject& shield = scene.CreateObject("Shield");
    shield.transform().SetParent(&object.transform());
    shield.SetActive(false);
    character.shield = &shield;
    character.side = side;
    character.setLevel(level);
    character.setCollectedCount(points);
    bonuses.clear();
    return character;
  }

  // Start time and duration have to accompany the type, because the fading and the end of a bonus
  // are timed from them. The duration lookup is told whether the character is the player.
  void PickUp(Character& character, BonusType type) {
    character.setActiveBonus(type);
    character.bonusStartTime = platform::Time::time();
    character.bonusDuration = game->GetBonusDuration(type, character.side == CharacterSide::Player);
  }

  Gamification* game = nullptr;
  std::vector<std::pair<Character*, BonusType>> bonuses;
};

TEST_F(CharacterRules, PointsPastTheTargetRaiseTheLevelAndAreDropped) {
  Character& enemy = Make(CharacterSide::Enemy, 3);
  const int target = game->TargetPoint(3);
  enemy.setCollectedCount(target - 3);
  // Three short of the target plus five is two over: the level goes from 3 to 4 and the two extra
  // points are lost, not carried into the new level.
  enemy.setCollectedCount(enemy.collectedCount() + 5);
  EXPECT_EQ(enemy.level(), 4);
  EXPECT_EQ(enemy.collectedCount(), 0);

  // At the top level there is nothing to rise to, so the count is held at the target and the nine
  // extra points vanish.
  const int top = game->maxCharacterLevel();
  Character& strongest = Make(CharacterSide::Enemy, top);
  strongest.setCollectedCount(game->TargetPoint(top) + 9);
  EXPECT_EQ(strongest.level(), top);
  EXPECT_EQ(strongest.collectedCount(), game->TargetPoint(top));
}

struct StrengthCase {
  int level, points, otherLevel, otherPoints;
  bool stronger, equal, weaker;
};

TEST_F(CharacterRules, StrengthComparesLevelsFirstThenPoints) {
  const StrengthCase cases[] = {
      {6, 0, 5, 12, true, false, false},
      {5, 12, 6, 0, false, false, true},
      {5, 5, 5, 4, true, false, false},
      {5, 4, 5, 5, false, false, true},
      {5, 4, 5, 4, false, true, false},
  };
  // Make applies points through setCollectedCount, so a lower target could turn the 5/12 character
  // into a level 6 one and spoil the comparison.
  ASSERT_GT(game->TargetPoint(5), 12);
  for (const StrengthCase& c : cases) {
    Character& a = Make(CharacterSide::Enemy, c.level, c.points);
    Character& b = Make(CharacterSide::Enemy, c.otherLevel, c.otherPoints);
    EXPECT_EQ(a.IsStrongerThan(b), c.stronger) << c.level << "/" << c.points << " vs " << c.otherLevel << "/" << c.otherPoints;
    EXPECT_EQ(a.IsEqualWith(b), c.equal);
    EXPECT_EQ(a.IsWeakerThan(b), c.weaker);
  }
}

TEST_F(CharacterRules, ATargetKeepsItsChaserUntilItIsCleared) {
  Character& hunter = Make(CharacterSide::Enemy, 2);
  Character& first = Make(CharacterSide::Enemy, 1);
  Character& second = Make(CharacterSide::Enemy, 1);
  hunter.chaseVelocityMultiplier = 0.5f;
  // Taking a target also resets the chase multiplier, here from 0.5 to 1.
  hunter.setTarget(&first);
  EXPECT_EQ(first.chaser, &hunter);
  EXPECT_EQ(hunter.chaseVelocityMultiplier, 1);
  hunter.setTarget(&second);
  EXPECT_EQ(first.chaser, &hunter);  // a straight switch leaves it
  hunter.setTarget(nullptr);
  EXPECT_EQ(second.chaser, nullptr);
}

TEST_F(CharacterRules, ASpeedBonusReplacesAShieldAndEndsWithANoneEvent) {
  Character& player = Make(CharacterSide::Player, 1);
  PickUp(player, BonusType::Shield);
  EXPECT_TRUE(player.shield->activeSelf());
  PickUp(player, BonusType::SpeedBooster);
  EXPECT_FALSE(player.shield->activeSelf());
  EXPECT_EQ(player.speedMultiplier, game->gameSettings().character().speedBoost);

  // Halfway through, the boost has partly faded towards 1 and bonusRate is near 0.5. No event has
  // arrived yet, because setting a bonus raises none here; the None event comes at the end.
  Loop().RunSeconds(player.bonusDuration / 2);
  EXPECT_GT(player.speedMultiplier, 1.0f);
  EXPECT_LT(player.speedMultiplier, game->gameSettings().character().speedBoost);
  EXPECT_NEAR(player.bonusRate, 0.5f, 0.05f);
  EXPECT_TRUE(bonuses.empty());

  Loop().RunSeconds(player.bonusDuration / 2 + 0.05);
  EXPECT_EQ(player.activeBonus(), BonusType::None);
  EXPECT_EQ(player.speedMultiplier, 1.0f);
  ASSERT_EQ(bonuses.size(), 1u);
  EXPECT_EQ(bonuses[0].first, &player);
  EXPECT_EQ(bonuses[0].second, BonusType::None);
}

TEST_F(CharacterRules, TheRingEliminatesOnlyTheUnshielded) {
  game->setArenaRadius(10);
  game->setParticipants({"Ava", "Bo"});
  Config::isPlayerAlive = true;
  Character& player = Make(CharacterSide::Player, 1);
  player.transform().setPosition(glm::vec3(8, 0, 7));  // outside: 113 > 100
  PickUp(player, BonusType::Shield);
  player.CheckSafeArea();
  // The distance is kept squared, 64 + 49 = 113, and so is compared with the squared radius, 100.
  EXPECT_EQ(player.distanceToCenter, 113);
  EXPECT_TRUE(player.gameObject().activeSelf());

  player.setActiveBonus(BonusType::None);
  events.clear();
  player.CheckSafeArea();
  EXPECT_FALSE(player.gameObject().activeSelf());
  EXPECT_EQ(player.state(), CharacterState::Die);
  EXPECT_EQ(Count(GameEventType::PlayerDidGetEliminated), 1);
  // With two participants still in, the first to go ranks second.
  EXPECT_EQ(game->matchStats().ranking, 2);
}

TEST_F(CharacterRules, AnOpponentAtTheRingsEdgeHeadsHomeWhenOneOfTheLastFive) {
  game->setArenaRadius(10);
  Character& enemy = Make(CharacterSide::Enemy, 1);
  enemy.isLastFive = true;
  enemy.targetPos = glm::vec3(30, 0, 0);
  // The opponent is still inside the radius of 10, so it survives, but it is near enough to the
  // edge for its far target at x = 30 to be replaced by the centre.
  enemy.transform().setPosition(glm::vec3(9.9f, 0, 0));  // 98.01: within the 4-unit band
  enemy.CheckSafeArea();
  EXPECT_EQ(enemy.targetPos, glm::vec3(0.0f));
  EXPECT_TRUE(enemy.gameObject().activeSelf());
}

}  // namespace
}  // namespace Quillon
