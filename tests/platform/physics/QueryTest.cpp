/*
 * Checks rays, sphere casts and sphere checks against one small scene: a solid box, a flat trigger
 * box around it and a ball. Each has its own layer, so a mask can single one out. The fixture
 * builds the scene and runs a frame before a test asks anything. Two tests run tables of casts,
 * straight down and across the plane; the others cover the order of hits, full result buffers,
 * moved objects and deactivated ones.
 */
#include <array>
#include <optional>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/scene/Layers.h"

namespace platform::physics_test {
namespace {

constexpr int kEnvironment = 10;
constexpr int kGridCell = 11;
constexpr int kCharacter = 12;
// A mask has one bit per layer number, so layer 10 becomes 1 << 10, or 1024.
constexpr std::uint32_t kEnvironmentMask = 1u << kEnvironment;
constexpr std::uint32_t kGridCellMask = 1u << kGridCell;

// An obstacle (top at 1) standing on a large trigger cell (top at 0.1), and a
// character body beside them.
class Queries : public PhysicsScene {
 protected:
  Queries() {
    StaticBox("Obstacle", {0, 0, 0}, {2, 2, 2}, false).setLayer(kEnvironment);
    StaticBox("Cell", {0, 0, 0}, {10, 0.2f, 10}, true).setLayer(kGridCell);
    Ball("Character", {3, 0.5f, 3}).setLayer(kCharacter);
    // Queries answer from where the last step left the colliders, so one step has to pass before
    // the first query.
    engine.RunFrames(1);
  }
};

// A hit without a collider reads as "none", a name no object in this scene bears, so misses can
// share a table column with hits.
const char* NameOf(const RaycastHit& hit) { return hit.collider() ? hit.collider()->name().c_str() : "none"; }

struct DownCase {
  const char* what;
  glm::vec3 origin;
  float radius;  // 0: ray
  std::uint32_t mask;
  QueryTriggerInteraction triggers;
  const char* expected;
  float expectedDistance;
};

// For a sphere the expected distance runs from its centre's start to the top it meets, not to
// where the centre would stop: from y = 10.5 with radius 0.5 it is 10.5 - 1 = 9.5, not 9. Sideways
// the sphere at x = 1.4 reaches 0.9, over the obstacle's edge at 1, while the one at 1.6 reaches
// only 1.1.
TEST_F(Queries, StraightDownCastsAreOverlapsInThePlaneNearestTopFirst) {
  const DownCase cases[] = {
      {"ray onto the obstacle sees its top first", {0, 10, 0}, 0, Physics::AllLayers, QueryTriggerInteraction::Collide,
       "Obstacle", 9},
      {"ray beside the obstacle meets the cell", {3, 10, 0}, 0, Physics::AllLayers, QueryTriggerInteraction::Collide,
       "Cell", 9.9f},
      {"the cell is a trigger", {3, 10, 0}, 0, Physics::AllLayers, QueryTriggerInteraction::Ignore, "none", 0},
      {"the mask leaves the cell out", {3, 10, 0}, 0, kEnvironmentMask, QueryTriggerInteraction::Collide, "none", 0},
      {"ray onto the body", {3, 10, 3}, 0, 1u << kCharacter, QueryTriggerInteraction::Ignore, "Character", 9},
      {"sphere reaching the obstacle's edge", {1.4f, 10.5f, 0}, 0.5f, kEnvironmentMask, QueryTriggerInteraction::Ignore,
       "Obstacle", 9.5f},
      {"sphere just clear of it", {1.6f, 10.5f, 0}, 0.5f, kEnvironmentMask, QueryTriggerInteraction::Ignore, "none", 0},
  };
  for (const DownCase& c : cases) {
    RaycastHit hit;
    const bool found = c.radius > 0 ? Physics::SphereCast(c.origin, c.radius, {0, -1, 0}, hit, 20, c.mask, c.triggers)
                                    : Physics::Raycast(c.origin, {0, -1, 0}, hit, 20, c.mask, c.triggers);
    // Checked on a miss as well, where the hit must have been left without a collider.
    EXPECT_STREQ(NameOf(hit), c.expected) << c.what;
    EXPECT_EQ(found, std::string(c.expected) != "none") << c.what;
    if (found) {
      EXPECT_NEAR(hit.distance(), c.expectedDistance, 1e-4f) << c.what;
      EXPECT_NEAR(hit.point().y, c.origin.y - c.expectedDistance, 1e-4f) << c.what;
    }
  }
}

TEST_F(Queries, AllHitsOfARayDownComeNearestFirstAndRespectTheTriggerChoice) {
  std::vector<RaycastHit> hits = Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 20, Physics::AllLayers,
                                                     QueryTriggerInteraction::Collide);
  // The tops lie at 1 and 0.1, so the hits are 9 and 9.9 away; the ball at (3, 3) is off this ray.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_STREQ(NameOf(hits[0]), "Obstacle");
  EXPECT_STREQ(NameOf(hits[1]), "Cell");

  Physics::setQueriesHitTriggers(false);  // what UseGlobal follows
  std::array<RaycastHit, 4> room;
  ASSERT_EQ(Physics::RaycastNonAlloc({0, 10, 0}, {0, -1, 0}, room, 20), 1);
  EXPECT_STREQ(NameOf(room[0]), "Obstacle");
  std::array<RaycastHit, 1> small;
  // Two colliders now qualify for one slot: the count stops at the buffer's size, and the nearest
  // hit is the one kept.
  ASSERT_EQ(Physics::RaycastNonAlloc({0, 10, 0}, {0, -1, 0}, small, 20, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide),
            1);
  EXPECT_STREQ(NameOf(small[0]), "Obstacle");
}

struct AcrossCase {
  const char* what;
  glm::vec3 origin;
  glm::vec3 direction;
  float length;
  std::uint32_t mask;
  QueryTriggerInteraction triggers;
  const char* expected;
  float expectedX;
};

// The slanted ray of length 13 covers 13 / 1.414 = 9.19 along x, just enough for the 9 from -10 to
// the obstacle's face at -1. The direction of length 2 must change nothing, since distances are in
// metres and not in multiples of the direction.
TEST_F(Queries, HorizontalRaysTravelThePlaneAndReportTheFirstPoint) {
  const AcrossCase cases[] = {
      {"reaches the obstacle", {-10, 0.5f, 0}, {1, 0, 0}, 48, kEnvironmentMask, QueryTriggerInteraction::Ignore,
       "Obstacle", -1.0f},
      {"too short", {-10, 0.5f, 0}, {1, 0, 0}, 5, kEnvironmentMask, QueryTriggerInteraction::Ignore, "none", 0},
      {"meets the cell's edge", {-10, 0.5f, 0}, {2, 0, 0}, 48, kGridCellMask, QueryTriggerInteraction::Collide, "Cell",
       -5.0f},
      {"not when triggers are left out", {-10, 0.5f, 0}, {1, 0, 0}, 48, kGridCellMask,
       QueryTriggerInteraction::Ignore, "none", 0},
      {"starting inside the cell does not see it", {-2, 0.5f, 0}, {-1, 0, 0}, 48, kGridCellMask,
       QueryTriggerInteraction::Collide, "none", 0},
      {"a slanted ray travels its horizontal share", {-10, 8.5f, 0}, {1, -1, 0}, 13, kEnvironmentMask,
       QueryTriggerInteraction::Ignore, "Obstacle", -1.0f},
  };
  for (const AcrossCase& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit, c.length, c.mask, c.triggers);
    EXPECT_STREQ(NameOf(hit), c.expected) << c.what;
    // An unexpected miss has already failed the name check above, and a miss has no point to
    // compare.
    if (!found) continue;
    EXPECT_NEAR(hit.point().x, c.expectedX, 1e-3f) << c.what;
    // The rows that expect a hit all travel towards +x, so they meet a face that looks back along
    // -x.
    EXPECT_NEAR(hit.normal().x, -1.0f, 1e-4f) << c.what;
    // Measured in all three dimensions, so the slanted ray must report 9 * 1.414 = 12.73 rather
    // than its horizontal 9.
    const float travelled = glm::length(glm::vec3(hit.point().x, hit.point().y, hit.point().z) - c.origin);
    EXPECT_NEAR(hit.distance(), travelled, 1e-3f) << c.what;
  }
}

TEST_F(Queries, ASphereCastAcrossThePlaneStopsAtItsFirstTouch) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({-10, 0.5f, 0}, 0.5f, {1, 0, 0}, hit, 48, kEnvironmentMask));
  EXPECT_STREQ(NameOf(hit), "Obstacle");
  // The centre stops one radius before the face at -1, so it goes from -10 to -1.5.
  EXPECT_NEAR(hit.distance(), 8.5f, 1e-2f);
  EXPECT_TRUE(Physics::CheckSphere({1.4f, 0, 0}, 0.5f, kEnvironmentMask));
  EXPECT_FALSE(Physics::CheckSphere({1.6f, 0, 0}, 0.5f, kEnvironmentMask));
}

TEST_F(Queries, SeeCollidersWhereTheLastStepLeftThemUnlessAskedToSync) {
  GameObject* obstacle = scene.Find("Obstacle");
  ASSERT_NE(obstacle, nullptr);
  // No frame is run after this move. The first ray must therefore still find the obstacle at its
  // old place, and only the setting below lets queries see the new one.
  obstacle->transform().setPosition({20, 0, 0});
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, kEnvironmentMask));
  Physics::setAutoSyncTransforms(true);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, kEnvironmentMask));
  EXPECT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 20, kEnvironmentMask));
}

TEST_F(Queries, DeactivatedCollidersAreNotFound) {
  GameObject* character = scene.Find("Character");
  ASSERT_NE(character, nullptr);
  ASSERT_TRUE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, 20, 1u << kCharacter));
  // Switching off and on must show in queries at once, so no frame is run in between. The move is
  // made while the object is inactive, and it has to come back at the new place.
  character->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, 20, 1u << kCharacter));
  character->transform().setPosition({-3, 0.5f, -3});
  character->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({-3, 10, -3}, {0, -1, 0}, 20, 1u << kCharacter));
}

}  // namespace
}  // namespace platform::physics_test
