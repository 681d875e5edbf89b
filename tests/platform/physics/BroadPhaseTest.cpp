#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace platform::physics_test {
namespace {

class BroadPhase : public PhysicsScene {
 protected:
  // The objects whose shapes' boxes in Box2D's broad phase or the trigger pass's tree
  // reach the point (x, z).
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
    PhysicsWorld::Current()->triggers().Query(
        probe, Physics::AllLayers, [&](Collider& collider, const b2Shape&, const b2Transform&) { collect.names.push_back(collider.name()); });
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


// Triggers are no part of the simulation: the same scenes, played once as they are and
// once with a trigger on every ball and a field of static triggers they run through,
// must come out the same to the last bit, whatever the trigger pass and the early
// report of contact begins do after each step.
struct ContactScene {
  const char* name;
  // Called before every frame with the frame's number; answers the bodies to compare.
  std::function<void(Scene&, int frame, std::vector<GameObject*>& bodies)> script;
  int frames;
};

struct Heard : Component {
  int& count;
  explicit Heard(int& c) : count(c) {}
  void OnTriggerEnter(Collider&) override { ++count; }
  void OnTriggerExit(Collider&) override { ++count; }
  void OnCollisionEnter(const Collision&) override { ++count; }
};

std::vector<glm::vec3> Play(const ContactScene& scene, bool withTriggers, int& heard) {
  Physics::ResetSettings();
  FrameLoop engine;
  PhysicsWorld::Install(engine);
  Time::setTargetFrameRate(50);
  std::vector<GameObject*> bodies;
  if (withTriggers) {
    for (int i = 0; i < 16; ++i) {
      GameObject& cell = engine.scene().CreateObject("cell");
      cell.transform().setPosition({-4.0f + 3.0f * static_cast<float>(i % 4), 0, -4.0f + 3.0f * static_cast<float>(i / 4)});
      auto& volume = cell.AddComponent<SphereCollider>();
      volume.setRadius(1.6f);
      volume.setIsTrigger(true);
      cell.AddComponent<Heard>(heard);
    }
  }
  std::size_t armed = 0;
  for (int frame = 0; frame < scene.frames; ++frame) {
    scene.script(engine.scene(), frame, bodies);
    for (; withTriggers && armed < bodies.size(); ++armed) {
      // Made inactive and switched on once it is a trigger, so that it never was a
      // solid shape, which would wake the body.
      GameObject& sense = engine.scene().CreateObject("sense", &bodies[armed]->transform());
      sense.SetActive(false);
      sense.transform().setLocalPosition({0, 0, 0});
      auto& box = sense.AddComponent<BoxCollider>();
      box.setSize({2.5f, 1, 1.5f});
      box.setIsTrigger(true);
      sense.AddComponent<Heard>(heard);
      sense.SetActive(true);
    }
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

TEST(Simulation, TriggersChangeNothingInIt) {
  for (const ContactScene& scene : ContactScenes()) {
    SCOPED_TRACE(scene.name);
    int heard = 0;
    const std::vector<glm::vec3> plain = Play(scene, false, heard);
    ASSERT_EQ(heard, 0);
    const std::vector<glm::vec3> triggered = Play(scene, true, heard);
    EXPECT_GT(heard, 0);  // the triggers were met
    ASSERT_EQ(plain.size(), triggered.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i].x, triggered[i].x) << "body " << i;
      EXPECT_EQ(plain[i].z, triggered[i].z) << "body " << i;
    }
  }
}

}  // namespace
}  // namespace platform::physics_test
