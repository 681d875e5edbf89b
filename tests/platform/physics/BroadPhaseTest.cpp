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

}  // namespace
}  // namespace platform::physics_test
