#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/physics/Box2DFastPaths.h"

namespace platform::physics_test {
namespace {

class BroadPhase : public PhysicsScene {
 protected:
  // The objects whose shapes' boxes in the broad phase reach the point (x, z).
  std::vector<std::string> BoxesAt(float x, float z) {
    struct Collect final : b2QueryCallback {
      std::vector<std::string> names;
      bool ReportFixture(b2Fixture* fixture) override {
        names.push_back(reinterpret_cast<Collider*>(fixture->GetUserData().pointer)->name());
        return true;
      }
    } collect;
    b2AABB probe;
    probe.lowerBound = {x - 0.01f, z - 0.01f};
    probe.upperBound = {x + 0.01f, z + 0.01f};
    PhysicsWorld::Current()->world().QueryAABB(&collect, probe);
    return collect.names;
  }
};

// A wide volume is given room around its box in proportion to its size, so that it is
// not looked up again on every step it moves; a small shape keeps a tenth of a metre.
// The room is the broad phase's alone: a trigger is still entered only on touching.
TEST_F(BroadPhase, AWideVolumeHasRoomInProportionToItsSizeWhileTouchingStaysExact) {
  GameObject& wide = Ball("wide", {0, 0, 0}, 6.0f);
  wide.GetComponent<SphereCollider>()->setIsTrigger(true);
  Listen(wide, "wide");
  GameObject& small = Ball("small", {40, 0, 0}, 0.5f);
  GameObject& crumb = Ball("crumb", {7.0f, 0, 0.6f}, 0.1f);  // beside the wide one's path
  crumb.GetComponent<Rigidbody>()->setIsKinematic(true);
  wide.GetComponent<Rigidbody>()->setVelocity({0, 0, 1});
  small.GetComponent<Rigidbody>()->setVelocity({0, 0, 1});
  engine.RunFrames(30);  // 0.6 m along z: both have been put back in the tree since

  const float z = wide.transform().position().z;
  EXPECT_EQ(BoxesAt(-6.9f, z), std::vector<std::string>{"wide"});  // 0.9 m beyond its side
  const float smallZ = small.transform().position().z;
  EXPECT_TRUE(BoxesAt(40.8f, smallZ).empty());  // 0.3 m beyond its side
  EXPECT_EQ(Count("wide:enter:crumb"), 0);  // the crumb lies 0.9 m off its edge

  wide.transform().setPosition({1.0f, 0, 0.6f});  // now overlapping the crumb by 0.1 m
  engine.RunFrames(1);
  EXPECT_EQ(Count("wide:enter:crumb"), 1);
}


// Box2D's update of the contacts at the start of a step is left out when the world's
// own pass after the previous step already made it. Each scene is played once as the
// world runs and once with that update forced on every step; they must come out the
// same to the last bit.
struct ContactScene {
  const char* name;
  // Called before every frame with the frame's number; answers the bodies to compare.
  std::function<void(Scene&, int frame, std::vector<GameObject*>& bodies)> script;
  int frames;
};

std::vector<glm::vec3> Play(const ContactScene& scene, bool boxUpdatesEveryStep) {
  Physics::ResetSettings();
  FrameLoop engine;
  PhysicsWorld::Install(engine);
  Time::setTargetFrameRate(50);
  std::vector<GameObject*> bodies;
  for (int frame = 0; frame < scene.frames; ++frame) {
    scene.script(engine.scene(), frame, bodies);
    if (boxUpdatesEveryStep) box2d_fast_paths::ContactsMayHaveChanged();
    engine.RunFrames(1);
  }
  std::vector<glm::vec3> places;
  for (GameObject* body : bodies) places.push_back(body->transform().position());
  Physics::ResetSettings();
  return places;
}

GameObject& AddBall(Scene& scene, std::vector<GameObject*>& bodies, const glm::vec3& at) {
  GameObject& ball = scene.CreateObject("ball");
  ball.transform().setPosition(at);
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>().setRadius(0.5f);
  bodies.push_back(&ball);
  return ball;
}

// Two balls that appear overlapping and asleep: their contact is made while neither
// is awake, so it does not yet know that they touch.
void AddSleepingPair(Scene& scene, std::vector<GameObject*>& bodies) {
  AddBall(scene, bodies, {0, 0, 0}).GetComponent<Rigidbody>()->Sleep();
  AddBall(scene, bodies, {0, 0, 0.8f}).GetComponent<Rigidbody>()->Sleep();
}

std::vector<ContactScene> ContactScenes() {
  std::vector<ContactScene> scenes;
  scenes.push_back({"ASleeperSetMovingByGameCode",
                    [](Scene& scene, int frame, std::vector<GameObject*>& bodies) {
                      if (frame == 0) AddSleepingPair(scene, bodies);
                      if (frame == 5) bodies[0]->GetComponent<Rigidbody>()->setVelocity({0.5f, 0, 0});
                    },
                    30});
  // A runner reaches the first of the pair in the very step the pair appears, so the
  // world's own pass wakes it after passing over the pair's contact.
  for (int appears = 14; appears <= 24; ++appears)
    scenes.push_back({"ASleeperWokenByTheWorldsOwnPass",
                      [appears](Scene& scene, int frame, std::vector<GameObject*>& bodies) {
                        if (frame == 0)
                          AddBall(scene, bodies, {-3, 0, -0.3f}).GetComponent<Rigidbody>()->setVelocity({5, 0, 0});
                        if (frame == appears) AddSleepingPair(scene, bodies);
                      },
                      40});
  // Bumping, stopping, running again, teleports and a shape switched off and on.
  scenes.push_back({"ABusyField",
                    [](Scene& scene, int frame, std::vector<GameObject*>& bodies) {
                      static std::uint32_t seed;
                      auto random = [] {
                        seed = seed * 1664525u + 1013904223u;
                        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
                      };
                      if (frame == 0) {
                        seed = 7;
                        for (int i = 0; i < 40; ++i)
                          AddBall(scene, bodies, {random() * 8.0f, 0, random() * 8.0f})
                              .GetComponent<Rigidbody>()
                              ->setVelocity({random() * 4.0f - 2.0f, 0, random() * 4.0f - 2.0f});
                      }
                      auto any = [&] { return bodies[static_cast<std::size_t>(random() * 39.0f)]; };
                      if (frame % 3 == 0) any()->GetComponent<Rigidbody>()->Sleep();
                      if (frame % 5 == 0)
                        any()->GetComponent<Rigidbody>()->setVelocity({random() * 6.0f - 3.0f, 0, random() * 6.0f - 3.0f});
                      if (frame % 61 == 0) any()->transform().setPosition({random() * 8.0f, 0, random() * 8.0f});
                      if (frame == 150) bodies[5]->SetActive(false);
                      if (frame == 170) bodies[5]->SetActive(true);
                    },
                    400});
  return scenes;
}

TEST(ContactUpdates, LeavingOutTheStartOfStepUpdateChangesNothing) {
  for (const ContactScene& scene : ContactScenes()) {
    SCOPED_TRACE(scene.name);
    const std::vector<glm::vec3> fast = Play(scene, false);
    const std::vector<glm::vec3> box = Play(scene, true);
    ASSERT_EQ(fast.size(), box.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
      EXPECT_EQ(fast[i].x, box[i].x) << "body " << i;
      EXPECT_EQ(fast[i].z, box[i].z) << "body " << i;
    }
  }
}

}  // namespace
}  // namespace platform::physics_test
