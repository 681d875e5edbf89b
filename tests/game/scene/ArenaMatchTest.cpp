/*
 * Plays matches in the main scene without a renderer and checks the scene's readiness, eating and
 * levelling, the end and clean-up of a match, and swapping the environment under a shrinking ring.
 * The fixture loads the scene, records the game events and keeps pointers to the game's shared
 * objects. Tests send events to prepare and start a match, then advance the frame loop, steering
 * through the gamepad stick where the player has to move. Results are read from the game's
 * statistics, the scene objects and the recorded events.
 */
#include <limits>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "game/arena/BattleRoyale.h"
#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/ui/UIController.h"
#include "game/scene/ArenaEnvironment.h"
#include "game/scene/MainScene.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenRunner.h"
#include "support/GameFixture.h"
#include "tests/game/scene/PlayableMainScene.h"

namespace Quillon {
namespace {

// The main scene as the game builds it, without a renderer: a match is prepared and
// started the way the start screen does it, and the test steers the player through
// the joystick's gamepad input.
class ArenaMatch : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    LoadPlayableMainScene(Loop());
    // Listens from before the first frames run, so the recorded list covers the whole test and not
    // a single match.
    EventManager::gameEvent.Add([this](GameEventType type) { events.push_back(type); });
    Loop().RunSeconds(0.5);
    // Fetched after the scene has run for half a second, when its objects have had their start-up
    // frames.
    game = Gamification::Instance();
    manager = CharacterManager::Instance();
    field = CollectibleManager::Instance();
  }

  // Preparing and starting are separate events. The half second between them gives the preparation
  // frames to run in before the match begins.
  void StartMatch() {
    EventManager::Instance()->SendEvent(GameEventType::PrepareForMatch);
    Loop().RunSeconds(0.5);
    EventManager::Instance()->SendEvent(GameEventType::ShallStartMatch);
  }

  // One frame of steering towards a point, in screen terms as the stick reads.
  void SteerTowards(const glm::vec3& goal) {
    const platform::Transform& view = platform::Camera::main()->transform();
    glm::vec3 forward = view.forward(), right = view.right();
    // The camera looks down at an angle, so its axes are flattened onto the ground. They are
    // normalized again below, since dropping the height shortens them.
    forward.y = right.y = 0;
    glm::vec3 to = goal - player().transform().position();
    to.y = 0;
    // Normalizing a zero vector would give NaN, so a goal already reached leaves the stick
    // practically centred.
    to = glm::length(to) > 1e-4f ? glm::normalize(to) : to;
    // The stick's x is the share of the direction along the camera's right and its y the share
    // along its forward.
    platform::Input::SetGamepadStick({glm::dot(to, glm::normalize(right)), glm::dot(to, glm::normalize(forward))});
    Loop().RunFrames(1);
  }

  // Compares squared distances on the ground plane, which gives the same order as real distances
  // without a square root. Returns null when neither list holds a chicken.
  const Collectible* NearestChicken() const {
    const Collectible* best = nullptr;
    float bestSqr = std::numeric_limits<float>::max();
    const glm::vec3 here = manager->player->transform().position();
    for (const auto* list : {&field->staticCollectibles, &field->movingCollectibles})
      for (const Collectible* chicken : *list) {
        const glm::vec3 d = chicken->transform().position() - here;
        const float sqr = d.x * d.x + d.z * d.z;
        if (sqr < bestSqr) bestSqr = sqr, best = chicken;
      }
    return best;
  }

  Player& player() const { return *manager->player; }
  // Counts over the whole recording, so an event sent twice shows up as 2.
  int Count(GameEventType type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }

  Gamification* game = nullptr;
  CharacterManager* manager = nullptr;
  CollectibleManager* field = nullptr;
  std::vector<GameEventType> events;
};

TEST_F(ArenaMatch, TheSceneIsReadyForAMatch) {
  ASSERT_TRUE(game && manager && field);
  EXPECT_TRUE(field->isReady);
  EXPECT_FALSE(field->cells.empty());
  ASSERT_NE(manager->player, nullptr);
  EXPECT_NE(player().character, nullptr) << "the player wears its level's model";
  auto* ring = Loop().scene().FindObjectOfType<BattleRoyale>();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->ground) << "the ring scales the environment's ground";
  // Before a match the playable radius is still the full one, as the ring has not begun to shrink.
  EXPECT_EQ(game->arenaRadius(), game->radius());
  EXPECT_FALSE(Config::isMatchActive());
}

TEST_F(ArenaMatch, ThePlayerEatsLevelsUpAndPicksUpABonus) {
  StartMatch();
  Loop().RunFrames(2);
  ASSERT_TRUE(Config::isMatchActive());
  EXPECT_GT(field->remainingCount(), 0);
  const int startLevel = game->playerLevel();

  // Chase chickens until the level goes up.
  for (int frame = 0; frame < 60 * 30 && game->playerLevel() == startLevel; ++frame) {
    // Looked up again each frame, because the chicken chased last may have moved or been eaten.
    // The loop gives up after 1800 frames, 30 seconds at 60 frames a second.
    const Collectible* chicken = NearestChicken();
    ASSERT_NE(chicken, nullptr);
    SteerTowards(chicken->transform().position());
    // Stops at once when the player is eliminated, since the level could no longer rise and the
    // loop would just run to its limit.
    ASSERT_TRUE(Config::isPlayerAlive) << "eliminated while eating";
  }
  EXPECT_EQ(game->playerLevel(), startLevel + 1);
  EXPECT_GT(game->matchStats().collectibleCount, 0);
  EXPECT_EQ(player().level(), game->playerLevel());

  // A bonus a few steps away on the open side, towards the centre, walked into.
  ASSERT_FALSE(field->bonusBox.empty());
  glm::vec3 here = player().transform().position();
  here.y = 0;
  // Four units from the player towards the centre: from (6, 0, 8) the direction is (0.6, 0, 0.8)
  // and the point (3.6, 0, 4.8). At the centre itself there is no direction to normalize, so a
  // fixed one stands in.
  const glm::vec3 ahead = here - (glm::length(here) > 1e-3f ? glm::normalize(here) : glm::vec3(0, 0, -1)) * 4.0f;
  Bonus* bonus = field->SpawnBonus({ahead.x, 0, ahead.z});
  ASSERT_NE(bonus, nullptr);
  // Steers to the fixed point and not to the bonus object, for at most 300 frames.
  for (int frame = 0; frame < 60 * 5 && game->matchStats().bonusCount == 0; ++frame) SteerTowards(ahead);
  EXPECT_EQ(game->matchStats().bonusCount, 1);
  EXPECT_EQ(player().activeBonus(), bonus->type);
  EXPECT_EQ(Count(GameEventType::BonusWasCollected), 1);
}

TEST_F(ArenaMatch, AMatchLeftAloneEndsAndCleansUp) {
  StartMatch();
  // Standing still, the player is eaten, left behind by the ring or outlasts the death match.
  for (int second = 0; second < 600 && Config::isMatchActive(); ++second) Loop().RunSeconds(1);
  ASSERT_FALSE(Config::isMatchActive());
  // The three endings exclude each other, so their sum must be exactly one. Two kinds of ending,
  // or one sent twice, would fail here.
  const int endings = Count(GameEventType::PlayerDidGetEliminated) + Count(GameEventType::PlayerDidWin) +
                      Count(GameEventType::DeathMatchOver);
  EXPECT_EQ(endings, 1);
  EXPECT_GE(game->matchStats().ranking, 1);
  // The player ranks in addition to the participants, so with 12 of them the worst possible rank
  // is 13.
  EXPECT_LE(game->matchStats().ranking, game->participantCount() + 1);

  // The end of a match does not stand for its clean-up: that is asked for by its own event, and
  // the two frames let it take effect.
  EventManager::Instance()->SendEvent(GameEventType::CleanUpMatch);
  Loop().RunFrames(2);
  EXPECT_TRUE(manager->enemies.empty());
  EXPECT_EQ(field->remainingCount(), 0);
}

TEST_F(ArenaMatch, AnEnvironmentSwapPutsTheRingOnTheNewGroundAndABadIndexChangesNothing) {
  auto& driver = *Loop().scene().FindObjectOfType<Quillon::Engine>();
  auto* ring = Loop().scene().FindObjectOfType<BattleRoyale>();
  ASSERT_TRUE(ring && driver.environment && ring->ground);
  // A second template is needed to swap to index 1 and back.
  ASSERT_GT(driver.environmentTemplates.size(), 1u);
  const auto* screen = Loop().scene().FindObjectOfType<UIController>();
  ASSERT_NE(screen, nullptr);
  StartMatch();
  // Sets the ring shrinking, so that the swaps below happen in the middle of a shrink and must not
  // stop it.
  EventManager::Instance()->SendEvent(GameEventType::ShowBattleRoyale);
  Loop().RunFrames(2);
  // The ground spans the full diameter plus the margin: a radius of 50 and a margin of 10 would
  // give 110.
  const float across = 2 * game->radius() + ring->extraMargin;

  // Index 1 is loaded directly. The way back goes through the event, which carries no index and
  // loads the environment the player has selected, here still the first.
  for (const int index : {1, 0}) {
    SCOPED_TRACE(index);
    // These references turn empty once their object is destroyed, which is how the checks below
    // see that the old environment and ground are gone.
    const platform::Ref<platform::GameObject> oldEnvironment = driver.environment, oldGround = ring->ground;
    if (index == 0)
      EventManager::Instance()->SendEvent(GameEventType::UpdateEnvironment);  // as the shop asks for it
    else
      driver.StartCoroutine(driver.LoadEnvironment(index));
    Loop().RunFrames(2);
    EXPECT_FALSE(oldEnvironment);
    EXPECT_FALSE(oldGround);
    ASSERT_TRUE(driver.environment && ring->ground);
    EXPECT_EQ(ring->ground->transform().parent(), &driver.environment->transform());
    EXPECT_EQ(ring->ground->transform().localScale(), glm::vec3(across, 1, across));
    ASSERT_TRUE(ring->isShrinking());
    EXPECT_EQ(ring->lineRenderer->positionCount(), ring->segments + 1) << "the ring is drawn";
    EXPECT_TRUE(screen->isAlertShown()) << "the loading message";
  }
  Loop().RunSeconds(Engine::kLoadingAlertSeconds + 0.1);
  EXPECT_FALSE(screen->isAlertShown());

  const platform::Ref<platform::GameObject> kept = driver.environment, keptGround = ring->ground;
  platform::LogCapture log;
  // The template count is the first index past the end, and -1 the last one before the start, so
  // both borders are tried.
  const int beyond = static_cast<int>(driver.environmentTemplates.size());
  for (const int bad : {-1, beyond}) driver.StartCoroutine(driver.LoadEnvironment(bad));
  EventManager::Instance()->SendEvent(GameEventType::PrepareForMatch);  // the ring sizes its ground again
  Loop().RunFrames(2);
  // The environment must still be alive and also still be the one in use; a reload of the same
  // template would fail this.
  EXPECT_TRUE(kept);
  EXPECT_TRUE(driver.environment == kept);
  EXPECT_TRUE(ring->ground == keptGround);
  EXPECT_FALSE(screen->isAlertShown()) << "no loading alert for a load that never comes";
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no arena environment " + std::to_string(beyond)));
}

}  // namespace
}  // namespace Quillon
