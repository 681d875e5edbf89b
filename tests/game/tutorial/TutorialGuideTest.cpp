/*
 * Checks the ground circle and the arrow that lead a new player through the guided match. The
 * scene fixture loads the first-launch scene and finds the guide and the tutorial manager;
 * StartGuidedMatch enters step 1, and OnToStep completes one step and opens the next, so steps
 * must be taken in ascending order. PutPlayer and PutAt place objects, and a frame is run before
 * the guide is read again, so that it can catch up with the move. A separate table tests the
 * escape geometry without a scene, and a last case covers a returning player.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/tutorial/TutorialGuide.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"
#include "tests/game/scene/PlayableMainScene.h"

namespace Quillon {
namespace {

float PlanarLength(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
// v must have some length in the x-z plane; a purely vertical or zero vector would divide by zero.
glm::vec3 PlanarUnit(const glm::vec3& v) { return glm::vec3(v.x, 0, v.z) / PlanarLength(v); }

// The main scene as a new player's first launch builds it, headless: the guided match
// is on, nothing is stored yet.
class TutorialGuideScene : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    LoadFirstLaunchMainScene(Loop());
    Loop().RunSeconds(0.5);
    guide = Loop().scene().FindObjectOfType<TutorialGuide>();
    tutorial = TutorialManager::Instance();
  }

  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    return RunSceneUntil(Loop(), condition, seconds);
  }

  static platform::Button* Pressable(const char* name) { return PressableSceneButton(name); }
  static bool Press(const char* name) {
    platform::Button* button = Pressable(name);
    if (button) button->Press();
    return button != nullptr;
  }

  // Into the match: the level start's button, then the countdown to step 1's message.
  void StartGuidedMatch() {
    // These ASSERTs leave just this helper. The caller wraps it in ASSERT_NO_FATAL_FAILURE to stop
    // the test as well, since the later code relies on step 1 being open.
    ASSERT_TRUE(RunUntil([] { return Pressable("StartBattleBtn") != nullptr; }, 3));
    Pressable("StartBattleBtn")->Press();
    ASSERT_TRUE(RunUntil([this] { return tutorial->currentStep == 1; }, 15));
  }

  // A step's goal reached, its pause over, and the next step's message read and closed.
  void OnToStep(int step) {
    // Reports the previous step: OnToStep(2) completes step 1. The arrow must be hidden during the
    // pause and while the new message is open, though the circle stays during the pause. The last
    // frame lets the guide react to the closed message before the caller looks at the arrow.
    tutorial->StepCompleteHandler(step - 1);
    Loop().RunFrames(2);
    EXPECT_FALSE(guide->arrowShown()) << "between steps the taps are blocked: step " << step;
    EXPECT_TRUE(guide->circleShown()) << step;
    ASSERT_TRUE(RunUntil([this, step] { return tutorial->currentStep == step; }, 3));
    Loop().RunFrames(1);
    EXPECT_FALSE(guide->arrowShown()) << "the message is open: step " << step;
    EXPECT_TRUE(Press("CloseTutorialBtn")) << step;
    Loop().RunFrames(1);
  }

  void PutPlayer(const glm::vec3& at) {
    Player* player = CharacterManager::Instance()->player;
    PutAt(player->gameObject(), {at.x, player->transform().position().y, at.z});
    Loop().RunFrames(1);
  }

  // Writes the transform and, if there is one, the body, so the two agree and the physics does not
  // carry the object back. The velocity is cleared so that it does not drift on from its new
  // place.
  static void PutAt(platform::GameObject& object, const glm::vec3& at) {
    object.transform().setPosition(at);
    if (auto* body = object.GetComponent<platform::Rigidbody>()) {
      body->setPosition(at);
      body->setVelocity(glm::vec3(0.0f));
    }
  }

  glm::vec3 Feet() const { return CharacterManager::Instance()->player->transform().position(); }

  TutorialGuide* guide = nullptr;
  TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialGuideScene, TheCircleAndTheArrowFollowEachStepAndLeaveWithTheGuidedMatch) {
  ASSERT_TRUE(Config::matchTutorialActive);
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_FALSE(guide->circleShown()) << "nothing on the ground before the match";
  ASSERT_NO_FATAL_FAILURE(StartGuidedMatch());
  Loop().RunFrames(1);
  EXPECT_TRUE(guide->circleShown());
  EXPECT_FLOAT_EQ(guide->circleRadius(), 12);
  EXPECT_FALSE(guide->arrowShown()) << "step 1's message is open";

  // Step 1: the nearest of the three chickens, and the arrow turned to it.
  ASSERT_TRUE(Press("CloseTutorialBtn"));
  // From (-9, 7) the chicken near (-5.5, 4.5) is about 4.3 units away, and it is the one expected
  // as the goal.
  PutPlayer({-9, 0, 7});
  ASSERT_TRUE(guide->arrowShown());
  EXPECT_NEAR(guide->arrowGoal().x, -5.5f, 0.3f);
  EXPECT_NEAR(guide->arrowGoal().z, 4.5f, 0.3f);
  const glm::vec3 arrowAt = guide->arrow->position();
  const glm::vec3 way = PlanarUnit(guide->arrowGoal() - Feet());
  EXPECT_NEAR(glm::dot(guide->arrow->forward(), way), 1, 1e-3f) << "the arrow points at the goal";
  EXPECT_NEAR(glm::dot(PlanarUnit(arrowAt - Feet()), way), 1, 1e-3f) << "and lies on the way there";
  EXPECT_FLOAT_EQ(guide->drawnRadius(), 12);

  // Step 2: the runaway, wherever it stands.
  ASSERT_NO_FATAL_FAILURE(OnToStep(2));
  Enemy* runaway = tutorial->currentEnemy;
  ASSERT_NE(runaway, nullptr);
  ASSERT_TRUE(guide->arrowShown());
  EXPECT_NEAR(guide->arrowGoal().x, runaway->transform().position().x, 1e-3f);
  EXPECT_NEAR(guide->arrowGoal().z, runaway->transform().position().z, 1e-3f);
  EXPECT_FLOAT_EQ(guide->circleRadius(), 14);
  EXPECT_TRUE(RunUntil([this] { return guide->drawnRadius() == 14; }, 2)) << "the circle grows to the step's";

  // Step 3: the nearest piece inside the circle; none lying about, no arrow.
  runaway->DidGetEliminated("You", EliminationType::Defeat);
  ASSERT_NO_FATAL_FAILURE(OnToStep(3));
  CharacterManager& manager = *CharacterManager::Instance();
  std::vector<platform::GameObject*> dropped;
  // The pieces are collected first, because removing one inside a loop over characterPiecePoints
  // could invalidate the iteration.
  for (const auto& [piece, points] : manager.characterPiecePoints) dropped.push_back(piece);
  for (platform::GameObject* piece : dropped) manager.RemoveCharacterPiece(piece);
  Loop().RunFrames(1);
  EXPECT_FALSE(guide->arrowShown()) << "no piece to go for";
  manager.CreateCharacterPiece(1, {0, 0.5f, 0});
  manager.CreateCharacterPiece(1, {0, 0.5f, 0});
  std::vector<platform::GameObject*> pieces;
  for (const auto& [piece, points] : manager.characterPiecePoints) pieces.push_back(piece);
  ASSERT_GE(pieces.size(), 2u);
  // Pieces beyond the first two are switched off, so they cannot compete with the two placed next.
  // From the centre, (3, 3) is about 4.2 away and (-8, 0) is 8, so the first wins.
  for (std::size_t i = 2; i < pieces.size(); ++i) pieces[i]->SetActive(false);
  PutPlayer({0, 0, 0});
  PutAt(*pieces[0], {3, 0.4f, 3});
  PutAt(*pieces[1], {-8, 0.4f, 0});
  Loop().RunFrames(1);
  ASSERT_TRUE(guide->arrowShown());
  EXPECT_NEAR(guide->arrowGoal().x, pieces[0]->transform().position().x, 0.2f);
  EXPECT_NEAR(guide->arrowGoal().z, pieces[0]->transform().position().z, 0.2f);
  PutAt(*pieces[0], {20, 0.4f, 0});  // beyond the circle: going there would restart the step
  Loop().RunFrames(1);
  ASSERT_TRUE(guide->arrowShown());
  EXPECT_NEAR(guide->arrowGoal().x, pieces[1]->transform().position().x, 0.2f);

  // Step 4: away from the chaser, to the circle's edge.
  ASSERT_NO_FATAL_FAILURE(OnToStep(4));
  Enemy* chaser = tutorial->currentEnemy;
  ASSERT_NE(chaser, nullptr);
  EXPECT_EQ(chaser->level(), 4) << "the stronger one";
  ASSERT_TRUE(guide->arrowShown());
  EXPECT_FLOAT_EQ(guide->circleRadius(), 18);
  EXPECT_NEAR(PlanarLength(guide->arrowGoal()), 18, 1e-3f);
  // The goal must lie on the line from the chaser through the player: the directions player to
  // goal and chaser to player agree.
  EXPECT_NEAR(glm::dot(PlanarUnit(guide->arrowGoal() - Feet()), PlanarUnit(Feet() - chaser->transform().position())), 1,
              1e-3f);

  // Skipped: the guide leaves and costs nothing from then on.
  ASSERT_TRUE(Press("SkipTutorialBtn"));
  Loop().RunFrames(2);
  EXPECT_FALSE(Config::matchTutorialActive);
  EXPECT_FALSE(guide->circleShown());
  EXPECT_FALSE(guide->arrowShown());
  EXPECT_FALSE(guide->circle->gameObject().activeSelf());
  EXPECT_FALSE(guide->arrow->gameObject().activeSelf());
  EXPECT_FALSE(guide->enabled());
}

TEST(TutorialGuideEdge, TheWayOutLeadsStraightAwayFromTheThreatToTheCircle) {
  struct Case {
    glm::vec3 from, threat, edge;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 5}, {0, 0, -10}},    // from the centre, straight back
      {{3, 0.5f, 0}, {0, 0, 0}, {10, 0, 0}},  // outwards, height ignored
      {{0, 0, 6}, {0, 0, 2}, {0, 0, 10}},
      {{6, 0, 0}, {6, 0, -4}, {6, 0, 8}},     // across the circle, not to its nearest point
      {{4, 0, 0}, {4, 0, 0}, {10, 0, 0}},     // on one spot: outwards
      {{12, 0, 0}, {0, 0, 0}, {12, 0, 0}},    // already beyond the edge: stay
  };
  for (const Case& c : cases) {
    // The last argument is the circle's radius. For (6, 0) with the threat at (6, -4) the way out
    // runs along +z, and 36 + z² = 100 gives z = 8. The nearest edge point would be (10, 0), which
    // is not straight away from the threat. The result's y is expected to be 0 even where a height
    // came in, such as 0.5 in the second row.
    const glm::vec3 edge = TutorialGuide::EdgeAwayFrom(c.from, c.threat, 10);
    EXPECT_NEAR(edge.x, c.edge.x, 1e-4f) << c.from.x << "," << c.from.z;
    EXPECT_NEAR(edge.y, 0, 1e-4f);
    EXPECT_NEAR(edge.z, c.edge.z, 1e-4f) << c.from.x << "," << c.from.z;
  }
}

class TutorialGuideReturning : public testing_support::GameFixture {};

TEST_F(TutorialGuideReturning, AReturningPlayersArenaHasNoGuide) {
  LoadPlayableMainScene(Loop());
  Loop().RunFrames(2);
  EXPECT_FALSE(Config::matchTutorialActive);
  // Looks by type and by name, so neither the component nor a bare object called TutorialGuide may
  // be found.
  EXPECT_EQ(Loop().scene().FindObjectOfType<TutorialGuide>(), nullptr);
  EXPECT_EQ(platform::GameObject::Find("TutorialGuide"), nullptr);
}

}  // namespace
}  // namespace Quillon
