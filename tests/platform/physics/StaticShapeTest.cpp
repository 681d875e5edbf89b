/*
 * Checks that colliders with no active body keep up with the scene. The fixture puts a box at the
 * bottom of a three-level hierarchy, and rays cast straight down tell where it stands. Each
 * parameterised case lets some steps pass, brings the box to x = 20 by its own route, and then
 * allows a single frame for physics to notice. The other tests cover two boxes on one object and a
 * layer change seen through trigger messages.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace platform::physics_test {
namespace {

constexpr int kScenery = 10;
constexpr std::uint32_t kSceneryMask = 1u << kScenery;

// The ray runs from y = 10 down to y = -10 at z = 0 and takes in the scenery layer alone, so the
// rolling ball cannot answer it.
bool SceneryBelow(float x) { return Physics::Raycast({x, 10, 0}, {0, -1, 0}, 20, kSceneryMask); }

// A static box two levels down a small hierarchy, with a ball rolling elsewhere so that
// steps have bodies to move while the scenery stands still.
class StaticShapes : public PhysicsScene {
 public:
  GameObject& Add(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
    return Object(name, position, parent);
  }
  void Step(int count) { engine.RunFrames(count); }

 protected:
  StaticShapes()
      : top(Object("top", {0, 0, 0})),
        middle(Object("middle", {0, 0, 0}, &top.transform())),
        shape(Object("shape", {0, 0, 0}, &middle.transform())) {
    shape.setLayer(kScenery);
    shape.AddComponent<BoxCollider>().setSize({1, 1, 1});
    Ball("ball", {0, 0.5f, -20}).GetComponent<Rigidbody>()->setVelocity({1, 0, 0});
  }

 public:
  // Declared from the top down, because members are initialised in this order and each child needs
  // its parent's reference already bound.
  GameObject& top;
  GameObject& middle;
  GameObject& shape;
};

struct MoveCase {
  const char* name;
  // Done after some steps in which nothing static moved; leaves the shape at x = 20.
  std::function<void(StaticShapes&)> move;
};

class StaticShapeMoves : public StaticShapes, public testing::WithParamInterface<MoveCase> {};

TEST_P(StaticShapeMoves, AreFollowedAtTheNextStep) {
  engine.RunFrames(3);
  ASSERT_TRUE(SceneryBelow(0));
  GetParam().move(*this);
  engine.RunFrames(1);
  EXPECT_TRUE(SceneryBelow(20));
  EXPECT_FALSE(SceneryBelow(0));
  // Nothing moves back by itself in later steps.
  engine.RunFrames(2);
  EXPECT_TRUE(SceneryBelow(20));
}

INSTANTIATE_TEST_SUITE_P(
    Scenery, StaticShapeMoves,
    testing::Values(
        MoveCase{"ItsOwnObjectMoves", [](StaticShapes& s) { s.shape.transform().setPosition({20, 0, 0}); }},
        MoveCase{"ItsParentMoves", [](StaticShapes& s) { s.middle.transform().setPosition({20, 0, 0}); }},
        MoveCase{"TheTopOfItsHierarchyMoves", [](StaticShapes& s) { s.top.transform().setPosition({20, 0, 0}); }},
        MoveCase{"ItIsParentedUnderAnObjectElsewhere",
                 [](StaticShapes& s) {
                   GameObject& elsewhere = s.Add("elsewhere", {20, 0, 0});
                   // With false the shape keeps its local position, zero, and so lands at x = 20.
                   s.shape.transform().SetParent(&elsewhere.transform(), false);
                 }},
        MoveCase{"ItsHierarchyIsParentedUnderAMovingObject",
                 [](StaticShapes& s) {
                   GameObject& carrier = s.Add("carrier", {0, 0, 0});
                   s.top.transform().SetParent(&carrier.transform());
                   // These steps run with the carrier already in place, so its later move comes
                   // from an ancestor the shape did not start with.
                   s.Step(2);
                   carrier.transform().setPosition({20, 0, 0});
                 }},
        MoveCase{"ItWasSwitchedOnLateAndThenItsParentMoves",
                 [](StaticShapes& s) {
                   GameObject& late = s.Add("late", {0, 0, 0}, &s.middle.transform());
                   late.setLayer(kScenery);
                   // With the first box switched off, a hit at x = 20 can come from the late one
                   // alone.
                   s.shape.SetActive(false);
                   late.AddComponent<BoxCollider>();
                   s.Step(2);
                   s.middle.transform().setPosition({20, 0, 0});
                 }},
        MoveCase{"ItLeftABodyThatWasSwitchedOffAndThenItsParentMoves",
                 [](StaticShapes& s) {
                   auto& body = s.middle.AddComponent<Rigidbody>();
                   body.setIsKinematic(true);
                   s.Step(2);
                   // The box was part of a body for two steps; now it must count as static again
                   // and follow middle, although the Rigidbody component remains.
                   body.setEnabled(false);
                   s.Step(2);
                   s.middle.transform().setPosition({20, 0, 0});
                 }}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(StaticShapes, ShapesSharingAnObjectAllFollowIt) {
  auto& second = shape.AddComponent<BoxCollider>();
  second.setCenter({0, 0, 5});
  engine.RunFrames(3);
  middle.transform().setPosition({20, 0, 0});
  engine.RunFrames(1);
  EXPECT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 20, kSceneryMask));
  EXPECT_TRUE(Physics::Raycast({20, 10, 5}, {0, -1, 0}, 20, kSceneryMask));
  EXPECT_FALSE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, 20, kSceneryMask));
}

TEST_F(StaticShapes, ALayerChangeOfStandingSceneryIsTakenUpAtTheNextStep) {
  constexpr int kBalls = 12;
  StaticBox("zone", {0, 0, -20}, {10, 1, 10}, true).setLayer(kScenery);
  GameObject* ball = scene.Find("ball");
  ASSERT_NE(ball, nullptr);
  ball->setLayer(kBalls);
  Listen(*ball, "ball");
  Physics::IgnoreLayerCollision(kScenery, kBalls);
  engine.RunFrames(3);
  EXPECT_THAT(journal, testing::IsEmpty());
  // The ball has been inside the zone, which spans x = -5 to 5, since the start. Layer 11 is not
  // ignored against layer 12, so this change alone must bring the enter.
  scene.Find("zone")->setLayer(kScenery + 1);
  engine.RunFrames(1);
  EXPECT_THAT(journal, testing::ElementsAre("ball:enter:zone"));
}

}  // namespace
}  // namespace platform::physics_test
