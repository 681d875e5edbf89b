#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PlaneMapping.h"

namespace platform::physics_test {
namespace {

// Bodies that meet nothing in a step are moved by the physics layer rather than by
// Box2D's solver. Each case runs the same scene in the engine and in a bare Box2D world
// stepped alike, and the two must agree step by step: damping, the caps on a step's
// travel and turn, falling asleep, and the hand-over when a body comes near another.
struct TwinBall {
  glm::vec2 at;
  glm::vec2 velocity;
  float spin = 0.0f;  // Box2D's sense
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool asleep = false;
};
struct TwinWall {
  glm::vec2 center;
  glm::vec2 halfSize;
};
struct TwinCase {
  std::string name;
  std::vector<TwinBall> balls;
  std::vector<TwinWall> walls;
  int frames;
  // Game code puts ball `placed` at `placedAt` before frame `placedFrame`.
  int placedFrame = -1;
  int placed = 0;
  glm::vec2 placedAt{0.0f};
  bool settles = false;  // every ball is asleep at the end
  // Game code gives the first ball this velocity and spin before frame `kickFrame`.
  int kickFrame = -1;
  glm::vec2 kick{0.0f};
  float kickSpin = 0.0f;
};

class FreeMotion : public PhysicsScene, public testing::WithParamInterface<TwinCase> {};

constexpr float kRadius = 0.5f;

b2Body& TwinBody(b2World& world, const TwinBall& ball) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = {ball.at.x, ball.at.y};
  def.linearVelocity = {ball.velocity.x, ball.velocity.y};
  def.angularVelocity = ball.spin;
  def.linearDamping = ball.drag;
  def.angularDamping = ball.angularDrag;
  def.awake = !ball.asleep;
  b2Body& body = *world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = kRadius;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 1.0f / (b2_pi * kRadius * kRadius);  // one kilogram, as the engine's default
  fixture.friction = 0.6f;
  body.CreateFixture(&fixture);
  return body;
}

TEST_P(FreeMotion, MovesExactlyAsBox2DWould) {
  const TwinCase& c = GetParam();
  b2World twin(b2Vec2(0.0f, 0.0f));
  twin.SetContinuousPhysics(false);
  std::vector<b2Body*> twins;
  std::vector<Rigidbody*> bodies;
  for (const TwinWall& wall : c.walls) {
    StaticBox("wall", {wall.center.x, 0, wall.center.y}, {2 * wall.halfSize.x, 1, 2 * wall.halfSize.y}, false);
    b2BodyDef def;
    b2Body& body = *twin.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(wall.halfSize.x, wall.halfSize.y, {wall.center.x, wall.center.y}, 0.0f);
    body.CreateFixture(&box, 0.0f)->SetFriction(0.6f);
  }
  for (std::size_t i = 0; i < c.balls.size(); ++i) {
    const TwinBall& ball = c.balls[i];
    auto& body = *Ball("ball" + std::to_string(i), {ball.at.x, 0, ball.at.y}, kRadius).GetComponent<Rigidbody>();
    body.setDrag(ball.drag);
    body.setAngularDrag(ball.angularDrag);
    body.setVelocity({ball.velocity.x, 0, ball.velocity.y});
    body.setAngularVelocity({0, -ball.spin, 0});
    if (ball.asleep) body.Sleep();
    bodies.push_back(&body);
    twins.push_back(&TwinBody(twin, ball));
  }
  for (int frame = 0; frame < c.frames; ++frame) {
    if (frame == c.placedFrame) {
      bodies[static_cast<std::size_t>(c.placed)]->transform().setPosition({c.placedAt.x, 0, c.placedAt.y});
      b2Body& placed = *twins[static_cast<std::size_t>(c.placed)];
      placed.SetTransform({c.placedAt.x, c.placedAt.y}, placed.GetAngle());
      placed.SetAwake(true);
    }
    if (frame == c.kickFrame) {
      bodies[0]->setVelocity({c.kick.x, 0, c.kick.y});
      bodies[0]->setAngularVelocity({0, -c.kickSpin, 0});
      twins[0]->SetLinearVelocity({c.kick.x, c.kick.y});
      twins[0]->SetAngularVelocity(c.kickSpin);
    }
    engine.RunFrames(1);
    twin.Step(Time::fixedDeltaTime(), 8, 3);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(frame) + ", ball " + std::to_string(i));
      const b2Body& expected = *twins[i];
      const Rigidbody& body = *bodies[i];
      ASSERT_NEAR(body.position().x, expected.GetPosition().x, 1e-5f);
      ASSERT_NEAR(body.position().z, expected.GetPosition().y, 1e-5f);
      ASSERT_NEAR(body.velocity().x, expected.GetLinearVelocity().x, 1e-5f);
      ASSERT_NEAR(body.velocity().z, expected.GetLinearVelocity().y, 1e-5f);
      ASSERT_NEAR(-body.angularVelocity().y, expected.GetAngularVelocity(), 1e-5f);
      ASSERT_NEAR(Mathf::DeltaAngle(plane::AngleToYaw(expected.GetAngle()), Quaternion::YawDegrees(body.rotation())),
                  0.0f, 1e-3f);
      ASSERT_EQ(body.IsSleeping(), !expected.IsAwake());
    }
  }
  if (c.settles) {
    for (const Rigidbody* body : bodies) EXPECT_TRUE(body->IsSleeping());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeMotion,
    testing::Values(
        // Damped to rest in open space: it moves alone until it is slow, then sleeps.
        TwinCase{"DampedToSleep", {{{0, 0}, {3, 1}, 2.0f, 0.8f, 1.5f}}, {}, 500, -1, 0, {}, true},
        // Sped up in flight beyond what a step may carry it or turn it.
        TwinCase{"CappedTravelAndTurn", {{{0, 0}, {1, 0}, 0.5f, 0.0f, 0.0f}}, {}, 20, -1, 0, {}, false, 8, {200, -40},
                 150.0f},
        // Runs into a wall: alone until it comes near, then Box2D's contact stops it.
        TwinCase{"RunsIntoAWall", {{{0, 0}, {4, 0.5f}, -1.0f, 0.2f}}, {{{6, 0}, {0.5f, 4}}}, 150},
        // Strikes a sleeping ball, which wakes and moves off.
        TwinCase{"WakesASleeper", {{{0, 0}, {5, 0}, 0.0f, 0.1f}, {{4, 0.3f}, {0, 0}, 0.0f, 0.1f, 0.05f, true}}, {}, 150},
        // A ball put by hand overlapping a moving one is met in the very next step.
        TwinCase{"PlacedInThePath", {{{0, 0}, {6, 0}}, {{20, 20}, {0, 0}, 0.0f, 0.0f, 0.05f, true}}, {}, 60, 10, 1,
                 {2.1f, 0.0f}}),
    [](const testing::TestParamInfo<TwinCase>& info) { return info.param.name; });

}  // namespace
}  // namespace platform::physics_test
