/*
 * Checks that a rigid body and its shapes follow when something above or below them in the
 * hierarchy moves. The fixture builds the chain top, middle, rider, arm, with the body and one
 * sphere on the rider and a second sphere on the arm. Each parameter moves part of that chain in
 * its own way; the steps that follow must carry the change into the physics world, where downward
 * rays look for the spheres at their new places and body.position() confirms the body's.
 */
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/scene/Prefab.h"

namespace platform::physics_test {
namespace {

constexpr int kRiders = 12;
// The layer number is a bit position: layer 12 gives the mask 4096.
constexpr std::uint32_t kRiderMask = 1u << kRiders;

// The ray runs from y = 10 down to y = -10 and sees the riders' layer alone, so an object on
// another layer cannot be taken for one of the shapes.
bool ShapeBelow(float x, float z) { return Physics::Raycast({x, 10, z}, {0, -1, 0}, 20, kRiderMask); }

// A body two levels down a hierarchy, with a second shape on a child object five metres
// ahead of it.
class BodyFollow : public PhysicsScene {
 public:
  // Public, like Step, because the move functions of the cases work on the fixture from outside
  // the class.
  GameObject& Add(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
    return Object(name, position, parent);
  }
  void Step(int count) { engine.RunFrames(count); }

 protected:
  BodyFollow()
      : top(Object("top", {0, 0, 0})),
        middle(Object("middle", {0, 0, 0}, &top.transform())),
        rider(Object("rider", {0, 0, 0}, &middle.transform())),
        arm(Object("arm", {0, 0, 5}, &rider.transform())),
        body(rider.AddComponent<Rigidbody>()) {
    rider.setLayer(kRiders);
    arm.setLayer(kRiders);
    // With a radius of 0.5, a sphere moved by 20 no longer touches the ray at its old place.
    rider.AddComponent<SphereCollider>().setRadius(0.5f);
    arm.AddComponent<SphereCollider>().setRadius(0.5f);
  }

 public:
  // The constructor initialises these references in the order they are declared here, so each
  // parent must stand before its child and the rider before its body.
  GameObject& top;
  GameObject& middle;
  GameObject& rider;
  GameObject& arm;
  Rigidbody& body;
};

struct FollowCase {
  const char* name;
  std::function<void(BodyFollow&)> move;  // done after a few quiet steps
  float riderX;                           // where the body and its own shape then stand
  float armX;                             // and where the shape on the child does
};

class BodyFollowMoves : public BodyFollow, public testing::WithParamInterface<FollowCase> {};

TEST_P(BodyFollowMoves, AreTakenUpByTheNextSteps) {
  // The quiet steps come first, so the move meets bodies already known to the world and not ones
  // just being added.
  Step(3);
  ASSERT_TRUE(ShapeBelow(0, 0));
  ASSERT_TRUE(ShapeBelow(0, 5));
  GetParam().move(*this);
  Step(2);
  const float riderX = GetParam().riderX, armX = GetParam().armX;
  EXPECT_NEAR(body.position().x, riderX, 1e-4f);
  EXPECT_TRUE(ShapeBelow(riderX, 0));
  EXPECT_TRUE(ShapeBelow(armX, 5));
  // Where the arm has moved, its old place must be empty; a shape left behind would still be hit
  // there.
  if (armX != 0) {
    EXPECT_FALSE(ShapeBelow(0, 5));
  }
  // Nothing moves back by itself in later steps.
  Step(2);
  EXPECT_NEAR(body.position().x, riderX, 1e-4f);
  EXPECT_TRUE(ShapeBelow(armX, 5));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyFollowMoves,
    testing::Values(
        FollowCase{"ItsParentMoves", [](BodyFollow& s) { s.middle.transform().setPosition({20, 0, 0}); }, 20, 20},
        FollowCase{"TheTopOfItsHierarchyMoves", [](BodyFollow& s) { s.top.transform().setPosition({20, 0, 0}); }, 20,
                   20},
        FollowCase{"ItIsParentedUnderAnObjectElsewhere",
                   [](BodyFollow& s) {
                     GameObject& elsewhere = s.Add("elsewhere", {20, 0, 0});
                     // With false the rider keeps its local position of zero, so its world
                     // position jumps to that of the new parent at x = 20.
                     s.rider.transform().SetParent(&elsewhere.transform(), false);
                   },
                   20, 20},
        FollowCase{"ItsParentMovesWhileItIsInactive",
                   [](BodyFollow& s) {
                     s.rider.SetActive(false);
                     s.middle.transform().setPosition({20, 0, 0});
                     // One step passes while the body is out of the world, so the move has to be
                     // picked up when the rider returns.
                     s.Step(1);
                     s.rider.SetActive(true);
                   },
                   20, 20},
        FollowCase{"ItsParentMovesAsALayerChanges",
                   [](BodyFollow& s) {
                     s.middle.transform().setPosition({20, 0, 0});
                     // The layer change falls between the move and the next step. The object ends
                     // on layer 13, outside the mask of the rays.
                     s.Add("other", {-20, 0, 0}).setLayer(kRiders + 1);
                   },
                   20, 20},
        FollowCase{"ABodyCarryingItIsMovedByItsStep",
                   [](BodyFollow& s) {
                     auto& carrier = s.middle.AddComponent<Rigidbody>();
                     carrier.setIsKinematic(true);
                     // Here the transform above the rider is moved by the physics step itself and
                     // not by the test beforehand.
                     carrier.MovePosition({20, 0, 0});
                   },
                   20, 20},
        FollowCase{"OnlyTheShapeOnItsChildMoves",
                   [](BodyFollow& s) { s.arm.transform().setLocalPosition({20, 0, 5}); }, 0, 20}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

// A body or shape whose transform moved and that leaves the world before the next step
// is not looked at by it, nor after it is gone.
TEST_F(BodyFollow, ThoseThatLeaveAfterAMoveAreForgotten) {
  GameObject& ball = Ball("ball", {0, 0, -20});
  ball.setLayer(kRiders);
  Step(3);
  middle.transform().setPosition({20, 0, 0});
  ball.transform().setPosition({-20, 0, 0});
  // No step runs between the moves and the removal, so both bodies leave while their moves are
  // still waiting to be taken up.
  rider.SetActive(false);
  ball.SetActive(false);
  Destroy(rider);
  Destroy(ball);
  Step(1);
  // The former parent moves once more, which must not reach for the rider that is gone.
  middle.transform().setPosition({30, 0, 0});
  Step(1);
  EXPECT_FALSE(ShapeBelow(20, 0));
  EXPECT_FALSE(ShapeBelow(20, 5));
  EXPECT_FALSE(ShapeBelow(-20, 0));
  EXPECT_EQ(PhysicsWorld::Current()->bodyCount(), 0u);
}

}  // namespace
}  // namespace platform::physics_test
