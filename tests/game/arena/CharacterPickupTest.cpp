/*
 * Teleports characters around a live field with real physics to check what contact does. The
 * fixture builds the field and opens a match; a test then places a collectible or bonus, adds a
 * character well away from it, runs a frame to let it start up, and moves it into contact. Physics
 * finds the overlap in the frames that follow, and the assertions read the outcome from the
 * character, the field and the match's recorded events.
 */
#include <gtest/gtest.h>

#include "game/arena/Bonus.h"
#include "game/arena/Character.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/config/Config.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "tests/game/arena/MatchFixture.h"

namespace Quillon {
namespace {

// A character with its body and its wider scare volume, walking onto a real field.
class CharacterPickup : public MatchFixture {
 protected:
  // The frame run here lets the field's start step build its grid before anything is spawned. The
  // match start is set after that, a millisecond ahead, and a ring of 40 leaves the spawn points
  // well inside.
  void SetUp() override {
    platform::PhysicsWorld::Install(Loop());
    game = &Create();
    game->setMinRadius(0);
    game->setMaxRadius(100);
    SetLeague(*game, 20);
    field = &Loop().scene().CreateObject("CollectibleManager").AddComponent<CollectibleManager>();
    Loop().RunFrames(1);
    game->setMatchStartTime(platform::Time::time() + 0.001f);
    Config::isPlayerAlive = true;
    game->setArenaRadius(40);
  }

  Character& Make(CharacterSide side, glm::vec3 at) {
    auto& object = Loop().scene().CreateObject("Creature");
    object.transform().setPosition(at);
    object.AddComponent<platform::Rigidbody>();
    object.AddComponent<platform::CapsuleCollider>();
    // A trigger volume reports overlap without blocking, so a character can scare a collectible
    // from 3 units away before their bodies meet.
    auto& scare = object.AddComponent<platform::SphereCollider>();
    scare.setRadius(3);
    scare.setIsTrigger(true);
    Character& character = object.AddComponent<Character>();
    character.side = side;
    character.setLevel(1);
    return character;
  }

  // Jumps rather than walks, then runs two frames so that physics notices the new overlaps and
  // their callbacks take effect.
  void MoveTo(Character& character, glm::vec3 at) {
    character.transform().setPosition(at);
    Loop().RunFrames(2);
  }

  Collectible& Chicken() {
    Collectible& chicken = field->SpawnCollectible({10, 0, 2.68f});
    chicken.gameObject().SetActive(true);  // as inside the player's detector
    return chicken;
  }

  Gamification* game = nullptr;
  CollectibleManager* field = nullptr;
};

TEST_F(CharacterPickup, ACollectibleFleesFromANearCharacterAndSettlesWhenItLeaves) {
  Collectible& chicken = Chicken();
  Character& enemy = Make(CharacterSide::Enemy, {0, 0, -10});
  Loop().RunFrames(1);
  // Three units to the side is within reach of the scare volume but clear of the body, so the
  // collectible flees instead of being eaten.
  MoveTo(enemy, chicken.transform().position() - glm::vec3(3, 0, 0));
  EXPECT_EQ(chicken.state(), CharacterState::Run);
  EXPECT_EQ(chicken.chaser, &enemy.transform());
  EXPECT_EQ(field->movingCollectibles.size(), 1u);

  MoveTo(enemy, {-10, 0, -10});
  EXPECT_EQ(chicken.state(), CharacterState::Idle);
  EXPECT_EQ(chicken.chaser, nullptr);
  EXPECT_EQ(field->staticCollectibles.size(), 1u);
}

TEST_F(CharacterPickup, ThePlayerReportsWhatItEatsAndAnOpponentCountsIt) {
  Collectible& first = Chicken();
  Character& player = Make(CharacterSide::Player, {0, 0, -10});
  Loop().RunFrames(1);
  MoveTo(player, first.transform().position());
  EXPECT_EQ(first.state(), CharacterState::Die);
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected.front().point, game->gameSettings().GetCollectiblePoint(CollectibleType::Chicken));
  EXPECT_EQ(field->remainingCount(), 0);

  // The player has to leave first: the second collectible spawns at the same point and would
  // otherwise be eaten by it.
  MoveTo(player, {-20, 0, -20});
  Collectible& second = Chicken();
  Character& enemy = Make(CharacterSide::Enemy, {0, 0, -10});
  Loop().RunFrames(1);
  MoveTo(enemy, second.transform().position());
  EXPECT_EQ(second.state(), CharacterState::Die);
  EXPECT_EQ(enemy.collectedCount(), 1);
  EXPECT_EQ(collected.size(), 1u);  // an opponent's catch is not the player's
}

TEST_F(CharacterPickup, TouchingABonusActivatesItAndItIsPooledAtTheNextCollection) {
  // Filling the box by hand fixes which bonus the spawn draws.
  field->bonusBox.assign(1, BonusType::Shield);
  Bonus* bonus = field->SpawnBonus({6, 0, 6});
  ASSERT_NE(bonus, nullptr);
  Character& player = Make(CharacterSide::Player, {0, 0, -10});
  Loop().RunFrames(1);
  MoveTo(player, {6, 0, 6});
  EXPECT_EQ(player.activeBonus(), BonusType::Shield);
  EXPECT_FLOAT_EQ(player.bonusDuration, game->GetBonusDuration(BonusType::Shield, true));
  EXPECT_EQ(Count(GameEventType::BonusWasCollected), 1);
  EXPECT_EQ(game->matchStats().bonusCount, 1);
  EXPECT_FALSE(bonus->GetComponent<platform::CapsuleCollider>()->enabled());

  // A collected bonus stays in activeBonuses while its effect plays; after 1.1 seconds the next
  // BonusWasCollected call can move it to the pool.
  Loop().RunSeconds(1.1);
  field->BonusWasCollected();
  EXPECT_TRUE(field->activeBonuses.empty());
  EXPECT_EQ(field->bonusPool[BonusType::Shield].size(), 1u);
  EXPECT_EQ(Count(GameEventType::BonusWasCollected), 1);  // picked up once
}

}  // namespace
}  // namespace Quillon
