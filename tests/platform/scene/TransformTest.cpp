/*
 * Checks how transforms turn, compose with parents, change parents and report world values, using
 * numbers that can be worked out by hand. Most comparisons go through ExpectNear with a small
 * tolerance; exact equality is used where two paths should perform identical arithmetic. Objects
 * live in the scene of a FrameLoop, but no frame is run, so every result has to be current as soon
 * as a setter returns.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/FrameLoop.h"

namespace platform {
namespace {

// The tolerance applies to each component separately, and a mismatch is reported without ending
// the test.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
      << expected.z << ")";
}

class Transforms : public testing::Test {
 protected:
  FrameLoop engine;
  Scene& scene = engine.scene();
};

TEST_F(Transforms, TurnsFollowTheEngineAxes) {
  auto& t = scene.CreateObject("t").transform();
  t.setEulerAngles({0, 90, 0});
  ExpectNear(t.forward(), {1, 0, 0});  // a positive yaw turns forward towards right
  t.setEulerAngles({90, 0, 0});
  ExpectNear(t.forward(), {0, -1, 0});  // a positive pitch looks down
  t.setEulerAngles({30, 45, 10});
  ExpectNear(t.eulerAngles(), {30, 45, 10});
  t.setEulerAngles({0, -90, 0});
  // The same turn as -90, read back in its positive form: -90 + 360 = 270.
  ExpectNear(t.eulerAngles(), {0, 270, 0});
}

TEST_F(Transforms, ChildrenComposeWithTheirParentAndReparentingKeepsTheWorldPlace) {
  auto& parent = scene.CreateObject("p").transform();
  auto& child = scene.CreateObject("c", &parent).transform();
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  child.setLocalPosition({0, 0, 1});
  // Scale first, then turn, then shift: (0, 0, 1) doubles to (0, 0, 2), the yaw of 90 turns it to
  // (2, 0, 0), and the parent's place adds 10.
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});

  child.SetParent(nullptr);
  // Without a parent the local values must take over the old world values, including the doubled
  // scale.
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.lossyScale(), {2, 2, 2});
  child.SetParent(&parent, /*worldPositionStays=*/false);
  // With the flag false the local numbers are kept as they were, so the child's world place
  // changes instead.
  ExpectNear(child.localPosition(), {12, 0, 0});
  EXPECT_EQ(parent.GetChild(0), &child);
}

// A heading written as the physics writes it back reads back the same under a bare root, an
// unturned container and a turned one, and the stored turn is always of unit length.
TEST_F(Transforms, AHeadingSetInTheWorldReadsBackUnderAnyParent) {
  auto& plain = scene.CreateObject("plain").transform();
  plain.setPosition({5, 0, -3});
  auto& turned = scene.CreateObject("turned").transform();
  turned.setEulerAngles({0, 30, 0});
  struct Case {
    const char* name;
    Transform* parent;
  };
  const Case parents[] = {{"root", nullptr}, {"unturned", &plain}, {"turned", &turned}};
  for (const Case& c : parents) {
    auto& t = scene.CreateObject(c.name, c.parent).transform();
    for (const float heading : {0.0f, 45.0f, 90.0f, 179.5f, 270.0f, 333.3f}) {
      const glm::quat q = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
      t.setRotation(q);
      // q and -q are the same turn, so the sign of the dot product is dropped; 1 means equal.
      EXPECT_NEAR(glm::abs(glm::dot(t.rotation(), q)), 1.0f, 1e-6f) << c.name << " " << heading;
      // Wraps the difference into -180 to 180, so that 359.9999 read for a heading of 0 counts as
      // close.
      const float off = std::remainder(t.eulerAngles().y - heading, 360.0f);
      EXPECT_NEAR(off, 0.0f, 1e-3f) << c.name << " " << heading;
      ExpectNear(t.forward(), {std::sin(glm::radians(heading)), 0, std::cos(glm::radians(heading))});
      // Under the turned parent the local turn differs from the world heading by 30 degrees, so
      // only the other two can match exactly.
      if (c.parent != &turned) {
        EXPECT_EQ(t.localRotation(), glm::normalize(q)) << c.name << " " << heading;
      }
    }
    // Twice the identity, w being the first argument, so forward must still be +z.
    t.setRotation(glm::quat(2.0f, 0.0f, 0.0f, 0.0f));  // not of unit length: stored as one
    EXPECT_FLOAT_EQ(glm::length(t.localRotation()), 1.0f) << c.name;
    ExpectNear(t.forward(), {0, 0, 1});
  }
}

TEST_F(Transforms, PositionAndRotationTogetherLandWhereTheTwoSettersLandThem) {
  auto& plain = scene.CreateObject("plain").transform();
  plain.setPosition({5, 0, -3});
  auto& turned = scene.CreateObject("turned").transform();
  turned.setPosition({-2, 1, 4});
  turned.setEulerAngles({20, 30, 0});  // tilted, so that its turn and the heading do not commute
  turned.setLocalScale({2, 2, 2});
  const glm::vec3 p{1.5f, 0.25f, -7.0f};
  const glm::quat q = glm::angleAxis(glm::radians(123.0f), glm::vec3(0, 1, 0));
  // The cast gives all three entries one type; a bare nullptr would stop the list's type from
  // being deduced.
  for (Transform* parent : {static_cast<Transform*>(nullptr), &plain, &turned}) {
    auto& apart = scene.CreateObject("apart", parent).transform();
    apart.setPosition(p);
    apart.setRotation(q);
    auto& together = scene.CreateObject("together", parent).transform();
    together.SetPositionAndRotation(p, q);
    // The same operations on the same values: equal to the bit, not merely close.
    EXPECT_EQ(together.localPosition(), apart.localPosition());
    EXPECT_EQ(together.localRotation(), apart.localRotation());
    // Guards against both ways agreeing on the same wrong place.
    ExpectNear(together.position(), p);
  }
}

TEST_F(Transforms, ChangeStampMovesWhenTheObjectOrAnAncestorMoves) {
  auto& parent = scene.CreateObject("p").transform();
  auto& child = scene.CreateObject("c", &parent).transform();
  const auto before = child.changeStamp();
  parent.setPosition({1, 0, 0});
  const auto afterParent = child.changeStamp();
  EXPECT_NE(afterParent, before);
  auto& other = scene.CreateObject("o").transform();
  // Keeps the child's place in the world, yet the stamp is still expected to move: a new parent
  // counts as a change.
  child.SetParent(&other);
  EXPECT_NE(child.changeStamp(), afterParent);
}

// World values are kept between reads; every change on the way to the root must show.
TEST_F(Transforms, WorldValuesFollowEveryChangeAboveThem) {
  auto& grandparent = scene.CreateObject("g").transform();
  auto& parent = scene.CreateObject("p", &grandparent).transform();
  auto& child = scene.CreateObject("c", &parent).transform();
  child.setLocalPosition({0, 0, 1});
  // These reads come before the changes, so a kept value exists that could go stale.
  ExpectNear(child.position(), {0, 0, 1});
  ExpectNear(child.forward(), {0, 0, 1});

  grandparent.setPosition({5, 0, 0});
  ExpectNear(child.position(), {5, 0, 1});
  grandparent.setEulerAngles({0, 90, 0});
  // The child's offset of 1 along z turns to x: 5 + 1 = 6.
  ExpectNear(child.position(), {6, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  parent.setLocalScale({3, 3, 3});
  // The scale in the middle triples the offset: 5 + 3 = 8.
  ExpectNear(child.position(), {8, 0, 0});
  child.setLocalPosition({0, 0, 2});
  // The local offset is now 2, and 2 * 3 = 6 gives 5 + 6 = 11.
  ExpectNear(child.position(), {11, 0, 0});

  auto& elsewhere = scene.CreateObject("e").transform();
  elsewhere.setPosition({0, 7, 0});
  child.SetParent(&elsewhere, /*worldPositionStays=*/false);
  // The local offset of 2 is kept, while the old ancestors' turn and scale no longer apply.
  ExpectNear(child.position(), {0, 7, 2});
  ExpectNear(child.forward(), {0, 0, 1});
}

TEST_F(Transforms, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
  auto& hidden = scene.CreateObject("hidden");
  hidden.SetActive(false);
  auto& go = scene.CreateObject("go");
  go.transform().SetParent(&hidden.transform());
  EXPECT_TRUE(go.activeSelf());
  EXPECT_FALSE(go.activeInHierarchy());
  EXPECT_FALSE(hidden.transform().IsChildOf(go.transform()));
  hidden.transform().SetParent(&go.transform());  // a cycle is refused
  // The refused call leaves the parent as it was, here none.
  EXPECT_EQ(hidden.transform().parent(), nullptr);
}

}  // namespace
}  // namespace platform
