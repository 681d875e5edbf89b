/*
 * Checks Rigidbody behaviour through whole engine frames, each of which advances physics by 0.02
 * s. Physics works in the horizontal plane: x, z and the turn about y belong to the body, while
 * height and tilt stay with the transform. Changes flow both ways, since a step writes its results
 * to the transform and a transform moved by game code repositions the body before the next step.
 * The tests therefore set something up, run frames, and then compare the body and its transform
 * with hand-calculated values.
 */
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Prefab.h"

namespace platform::physics_test {
namespace {

class Bodies : public PhysicsScene {};

TEST_F(Bodies, VelocityMovesTheTransformInThePlaneKeepingHeightAndTilt) {
  GameObject& ball = Ball("ball", {0, 2, 0});
  ball.transform().setEulerAngles({10, 0, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  // Without drag the spin stays at 1 rad/s, so one second turns the ball by exactly 1 rad, which
  // is 57.2958 degrees.
  body.setAngularDrag(0);
  // The 5 along y has no place in the plane: the height must stay at 2, and the velocity must read
  // 0 along y.
  body.setVelocity({1, 5, 2});
  body.setAngularVelocity({0, 1, 0});
  engine.RunFrames(50);  // one second
  const glm::vec3 p = ball.transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
  EXPECT_NEAR(p.z, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  EXPECT_EQ(body.velocity().y, 0.0f);
  // A positive turn about y takes forward towards right, as the transform's yaw does.
  const glm::vec3 e = ball.transform().eulerAngles();
  EXPECT_NEAR(e.y, 57.2958f, 0.05f);
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::YawDegrees(body.rotation()), 57.2958f, 0.05f);
}

TEST_F(Bodies, GameCodeMovingTheTransformTeleportsTheBodyBeforeTheNextStep) {
  GameObject& ball = Ball("ball", {0, 0, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  body.setVelocity({1, 0, 0});
  engine.RunFrames(1);
  ball.transform().setPosition({10, 0, 10});
  ball.transform().setEulerAngles({0, 90, 0});
  engine.RunFrames(1);
  // The body is first placed at 10, and the step then moves it on by 1 m/s times 0.02 s. A result
  // of 10 would mean the step came first, and 0.04 that the teleport was lost.
  EXPECT_NEAR(body.position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(body.position().z, 10.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::YawDegrees(body.rotation()), 90.0f, 1e-3f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);  // a teleport keeps the velocity
}

// A force acts for the one step it was added before; it must not go on pushing.
TEST_F(Bodies, AForceActsForOneStepOnly) {
  GameObject& ball = Ball("ball", {0, 0, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  body.setMass(2.0f);
  body.setAngularDrag(0.0f);
  engine.RunFrames(1);
  body.AddForce({100, 0, 0}, ForceMode::Force);       // 100 N on 2 kg for 0.02 s
  body.AddForce({0, 0, 10}, ForceMode::Acceleration);  // 10 m/s² for 0.02 s
  body.AddTorque({0, 50, 0}, ForceMode::Force);
  engine.RunFrames(1);
  const glm::vec3 v = body.velocity();
  // 100 N / 2 kg * 0.02 s = 1 m/s. The acceleration ignores the mass: 10 * 0.02 = 0.2 m/s along z.
  EXPECT_NEAR(v.x, 1.0f, 1e-4f);
  EXPECT_NEAR(v.z, 0.2f, 1e-4f);
  // The amount depends on the body's inertia, so only the direction is checked here, and the value
  // is kept for comparison.
  const float spin = body.angularVelocity().y;
  EXPECT_GT(spin, 0.0f);
  // If the force went on acting, three more steps would raise the speed along x from 1 to 4.
  engine.RunFrames(3);
  EXPECT_NEAR(body.velocity().x, v.x, 1e-5f);
  EXPECT_NEAR(body.velocity().z, v.z, 1e-5f);
  EXPECT_NEAR(body.angularVelocity().y, spin, 1e-5f);
}

struct FreezeCase {
  const char* name;
  RigidbodyConstraints constraints;
  // Whether the target should give way when the bullet hits it.
  bool pushed;
};

class Freezing : public PhysicsScene, public testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezing, DecidesWhetherABodyIsPushed) {
  GameObject& target = Ball("target", {0, 0, 0});
  auto& body = *target.GetComponent<Rigidbody>();
  body.setConstraints(GetParam().constraints);
  // The offset of 0.3 in z makes the hit glance off the centre, so it would turn the target as
  // well as push it. At 8 m/s the bullet covers up to 4 m in the 25 steps, enough to cross the gap
  // of 3.
  GameObject& bullet = Ball("bullet", {-3, 0, 0.3f});
  bullet.GetComponent<Rigidbody>()->setVelocity({8, 0, 0});
  engine.RunFrames(25);
  const float moved = glm::length(target.transform().position());
  if (GetParam().pushed) {
    EXPECT_GT(moved, 0.1f);
  } else {
    EXPECT_LT(moved, 1e-4f);
    // A completely frozen body must not turn either, even though the hit is off-centre.
    EXPECT_LT(std::abs(Quaternion::YawDegrees(target.transform().rotation())), 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, Freezing,
    testing::Values(FreezeCase{"FrozenCompletely", RigidbodyConstraints::FreezeAll, false},
                    FreezeCase{"FreeExceptHeightAndTilt",
                               RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                                   RigidbodyConstraints::FreezeRotationZ,
                               true}),
    [](const testing::TestParamInfo<FreezeCase>& info) { return info.param.name; });

TEST_F(Bodies, AnImpulseAtAWorldPointPushesAndSpins) {
  GameObject& piece = Ball("piece", {0, 0, 0});
  auto& body = *piece.GetComponent<Rigidbody>();
  body.setMass(2);
  // Forward, applied on the right side: pushes forward and turns towards the left.
  body.AddForceAtPosition({0, 3, 1}, {1, 0, 0}, ForceMode::Impulse);
  // An impulse of 1 on 2 kg gives 0.5 m/s at once, with no step in between. The 3 along y is
  // dropped.
  EXPECT_NEAR(body.velocity().z, 0.5f, 1e-4f);
  EXPECT_LT(body.angularVelocity().y, 0.0f);

  GameObject& other = Ball("other", {10, 0, 0});
  auto& spinless = *other.GetComponent<Rigidbody>();
  spinless.setConstraints(RigidbodyConstraints::FreezeRotationY);
  // Applied one metre to the right of the centre, so it would spin a free body. The frozen
  // rotation leaves just the push.
  spinless.AddForceAtPosition({0, 0, 1}, {11, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(spinless.angularVelocity().y, 0.0f);
  EXPECT_NEAR(spinless.velocity().z, 1.0f, 1e-4f);
}

TEST_F(Bodies, MoveRotationTurnsAboutTheVerticalAxis) {
  GameObject& player = Ball("player", {0, 0.5f, 0});
  auto& body = *player.GetComponent<Rigidbody>();
  const glm::quat toward = Quaternion::LookRotation({1, 0, 0});
  // The target direction is a yaw of 90 degrees, so halfway there is 45.
  body.MoveRotation(Quaternion::Slerp(body.rotation(), toward, 0.5f));
  engine.RunFrames(1);
  EXPECT_NEAR(player.transform().eulerAngles().y, 45.0f, 1e-3f);
  body.MoveRotation(toward);
  engine.RunFrames(1);
  const glm::vec3 f = player.transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-4f);
  EXPECT_NEAR(f.z, 0.0f, 1e-4f);
}

// A dynamic body turns within the step: whatever its constraints, its drag, the size of
// the turn or a neighbour pressing on it, it stands where it was asked after the step
// and keeps no spin of its own from the turn.
TEST_F(Bodies, MoveRotationOfADynamicBodyArrivesWithinTheStep) {
  struct Case {
    const char* what;
    RigidbodyConstraints constraints;
    float drag;
    float yaw;
    // Whether a neighbour moves against the ball while it turns.
    bool pressed;
  };
  // The 170 degree case goes beyond the quarter turn to which Box2D limits a body in one step, so
  // the turn cannot rest on angular velocity alone.
  const Case cases[] = {
      {"small turn", RigidbodyConstraints::None, 0.05f, 30, false},
      {"turn of a body that physics may not spin", RigidbodyConstraints::FreezeRotationY, 0.05f, -60, false},
      {"strong drag", RigidbodyConstraints::FreezeRotationY, 5.0f, 45, false},
      {"about turn, beyond a step's reach", RigidbodyConstraints::None, 0.05f, 170, false},
      {"turn while pressed by a neighbour", RigidbodyConstraints::None, 0.05f, 80, true},
  };
  float x = 0;
  for (const Case& c : cases) {
    GameObject& ball = Ball(c.what, {x, 0, 0});
    // The neighbour starts close beside the ball and heads towards it, so the two are in contact
    // around the time of the turn.
    if (c.pressed) Ball("neighbour", {x + 0.9f, 0, 0.3f}).GetComponent<Rigidbody>()->setVelocity({-3, 0, 0});
    // The balls of earlier cases stay in the world, so each new one is placed 20 m further along,
    // out of their reach.
    x += 20;
    auto& body = *ball.GetComponent<Rigidbody>();
    body.setConstraints(c.constraints);
    body.setAngularDrag(c.drag);
    engine.RunFrames(1);
    body.MoveRotation(Quaternion::AroundVertical(c.yaw));
    engine.RunFrames(1);
    // DeltaAngle compares around the circle, so a yaw reported as 300 still matches the requested
    // -60.
    EXPECT_NEAR(Mathf::DeltaAngle(Quaternion::YawDegrees(body.rotation()), c.yaw), 0.0f, 1e-2f) << c.what;
    EXPECT_NEAR(Mathf::DeltaAngle(Quaternion::YawDegrees(ball.transform().rotation()), c.yaw), 0.0f, 1e-2f) << c.what;
    // Contact with the neighbour may give the ball a real spin, so a remaining spin is ruled out
    // just for the undisturbed cases.
    if (!c.pressed) {
      EXPECT_NEAR(body.angularVelocity().y, 0.0f, 1e-5f) << c.what;
    }
  }
}

// Sleeping bodies are left out of the step's bookkeeping; one that the step wakes must
// still show where it was pushed, and one held in place must stay held.
TEST_F(Bodies, ASleeperWokenByTheStepIsWrittenBackAndAFrozenOneStaysPut) {
  GameObject& sleeper = Ball("sleeper", {0, 0, 0});
  GameObject& held = Ball("held", {0, 0, 3});
  auto& heldBody = *held.GetComponent<Rigidbody>();
  heldBody.setConstraints(RigidbodyConstraints::FreezeAll);
  engine.RunFrames(2);
  sleeper.GetComponent<Rigidbody>()->Sleep();
  heldBody.Sleep();
  // With nothing touching them, both bodies must sleep through these steps; otherwise the test
  // would not be about waking.
  engine.RunFrames(5);
  ASSERT_TRUE(sleeper.GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_TRUE(heldBody.IsSleeping());

  // Each sleeper gets its own bullet, in lanes 3 m apart so that they do not interfere. At 10 m/s
  // for half a second both bullets have the reach to hit.
  GameObject& bullet = Ball("bullet", {-3, 0, 0});
  bullet.GetComponent<Rigidbody>()->setVelocity({10, 0, 0});
  GameObject& other = Ball("other", {-3, 0, 3});
  other.GetComponent<Rigidbody>()->setVelocity({10, 0, 0});
  engine.RunFrames(25);
  EXPECT_GT(sleeper.transform().position().x, 0.5f);  // pushed along, and the transform knows it
  EXPECT_NEAR(held.transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(held.transform().position().z, 3.0f, 1e-4f);
  EXPECT_NEAR(heldBody.position().x, 0.0f, 1e-4f);
}

TEST_F(Bodies, AKinematicMovePushesWhatIsInTheWayAndArrivesExactly) {
  GameObject& pusher = Ball("pusher", {-2, 0, 0});
  auto& body = *pusher.GetComponent<Rigidbody>();
  body.setIsKinematic(true);
  GameObject& crate = Ball("crate", {0, 0, 0});
  for (int step = 1; step <= 20; ++step) {
    // Twenty moves of 0.1 m lead from -2 to 0. Each is asked for before its own frame, because a
    // move is carried out by the following step.
    body.MovePosition({-2.0f + 0.1f * step, 0, 0});
    engine.RunFrames(1);
  }
  // Compared as equal floats: the body must end on the requested point, without error adding up
  // over the twenty steps.
  EXPECT_FLOAT_EQ(pusher.transform().position().x, 0.0f);
  EXPECT_GT(crate.transform().position().x, 0.9f);
  EXPECT_EQ(body.velocity().x, 0.0f);  // the move is not left behind as a velocity
}

TEST_F(Bodies, ADeactivatedBodyStaysOutAndReturnsWhereItsTransformStands) {
  GameObject& ball = Ball("ball", {0, 0, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  body.setVelocity({1, 0, 0});
  engine.RunFrames(5);
  ball.SetActive(false);
  // Game code may still talk to the body meanwhile; it stays out of the world, and a
  // stop called on it holds when it comes back.
  b2World& box2d = PhysicsWorld::Current()->world();
  const int bodiesInWorld = box2d.GetBodyCount();
  body.setVelocity({0, 0, 0});
  // This push comes after the stop and must leave no trace: the velocity has to be zero when the
  // ball returns.
  body.AddForce({3, 0, 0}, ForceMode::Impulse);
  body.MovePosition({4, 0, 4});
  body.Sleep();
  EXPECT_EQ(box2d.GetBodyCount(), bodiesInWorld);
  GameObject& runner = Ball("runner", {-3, 0, 0});
  runner.GetComponent<Rigidbody>()->setVelocity({5, 0, 0});
  // 60 steps are 1.2 s, so at 5 m/s the runner gets from -3 to 3, straight through the place where
  // the ball stood.
  engine.RunFrames(60);
  EXPECT_NEAR(runner.transform().position().x, 3.0f, 1e-3f);  // nothing was in its way

  ball.transform().setPosition({0, 0, 20});
  ball.SetActive(true);
  // The body takes its place from the transform as soon as it is activated, before any step, and
  // not from the MovePosition made while it was out.
  EXPECT_NEAR(body.position().z, 20.0f, 1e-5f);
  engine.RunFrames(1);
  EXPECT_NEAR(ball.transform().position().z, 20.0f, 1e-5f);
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-5f);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  // The Sleep called while the body was out of the world must not carry over to its return.
  EXPECT_FALSE(body.IsSleeping());
}

TEST_F(Bodies, CollidersOfABodyThatIsSwitchedOffOrDestroyedFindAnotherOwner) {
  // Two bodies sit one above the other in the hierarchy, with the collider on the lower object, so
  // the collider has a second owner to fall back on.
  GameObject& carrier = Object("carrier", {0, 0, 0});
  auto& outer = carrier.AddComponent<Rigidbody>();
  GameObject& rider = Object("rider", {0, 0, 0}, &carrier.transform());
  auto& inner = rider.AddComponent<Rigidbody>();
  auto& shape = rider.AddComponent<SphereCollider>();
  engine.RunFrames(1);
  EXPECT_EQ(shape.attachedRigidbody(), &inner);

  // Switching the inner body off and on hands the collider over at once, with no frame in between.
  inner.setEnabled(false);
  EXPECT_EQ(shape.attachedRigidbody(), &outer);
  inner.setEnabled(true);
  EXPECT_EQ(shape.attachedRigidbody(), &inner);

  Destroy(inner);
  // A destroyed component goes away in the course of a frame, so the new owner is checked after
  // one has run.
  engine.RunFrames(1);
  EXPECT_EQ(shape.attachedRigidbody(), &outer);
  Destroy(outer);
  engine.RunFrames(1);
  EXPECT_EQ(shape.attachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20));  // still there, static now
}

}  // namespace
}  // namespace platform::physics_test
