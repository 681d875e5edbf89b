/*
 * Runs CameraFollow in the frame loop and checks where the camera ends up as its target moves.
 * Make builds the player and the camera with a fixed offset between them; the tests let frames
 * pass before they move the target, so that the component has taken up that offset. Rigid
 * following, smoothing and the decay of the smoothing after a reset are covered in turn.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/arena/CameraFollow.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

class CameraFollowing : public testing_support::GameFixture {
 protected:
  // Player (2, 0.5, 3) and camera (2, 12.5, -5) give the offset (0, 12, -8). The expected camera
  // positions in the tests are the target plus this offset, so they change with either position.
  CameraFollow& Make(bool smoothing) {
    auto& scene = Loop().scene();
    target = &scene.CreateObject("Player").transform();
    target->setPosition({2, 0.5f, 3});
    platform::GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.transform().setPosition({2, 12.5f, -5});
    cameraObject.transform().setRotation(tilt);
    CameraFollow& follow = cameraObject.AddComponent<CameraFollow>();
    follow.characterTransform = target;
    follow.enableSmoothing = smoothing;
    return follow;
  }

  const glm::quat tilt = platform::Quaternion::Euler(50, 0, 0);
  platform::Transform* target = nullptr;
};

TEST_F(CameraFollowing, RigidFollowingKeepsTheStartOffsetAndTheRotation) {
  CameraFollow& follow = Make(false);
  const glm::quat rotation = follow.transform().rotation();
  Loop().RunFrames(1);
  EXPECT_EQ(follow.cameraOffset, glm::vec3(0, 12, -8));
  target->setPosition({-7, 0.5f, 10});
  Loop().RunFrames(1);
  // Target plus offset: -7 + 0, 0.5 + 12 and 10 - 8.
  EXPECT_EQ(follow.transform().position(), glm::vec3(-7, 12.5f, 2));
  EXPECT_EQ(follow.transform().rotation(), rotation);
}

TEST_F(CameraFollowing, SmoothingLagsBehindAndCatchesUp) {
  CameraFollow& follow = Make(true);
  Loop().RunFrames(1);
  target->setPosition({12, 0.5f, 3});
  Loop().RunFrames(1);
  const float x = follow.transform().position().x;
  EXPECT_GT(x, 2);
  EXPECT_LT(x, 12);
  Loop().RunSeconds(10);
  EXPECT_NEAR(glm::distance(follow.transform().position(), glm::vec3(12, 12.5f, -5)), 0, 1e-2f);
  // One frame before the move, one after it and ten seconds more, at 60 frames a second.
  EXPECT_NEAR(follow.timeCount, 10 + 2 / 60.0f, 0.05f);
  EXPECT_EQ(follow.smoothFactor, 1);  // untouched without a reset
}

TEST_F(CameraFollowing, AResetDecaysTheSmoothingAndSnapsToZeroOnThe59thFrame) {
  CameraFollow& follow = Make(true);
  follow.resetSmoothFactor = true;
  // After 58 frames the factor is still above 0.05 and the request stands; the next frame clears
  // both.
  Loop().RunFrames(58);
  EXPECT_GT(follow.smoothFactor, 0.05f);
  EXPECT_TRUE(follow.resetSmoothFactor);
  Loop().RunFrames(1);
  EXPECT_EQ(follow.smoothFactor, 0);
  EXPECT_FALSE(follow.resetSmoothFactor);

  // With no smoothing time left the camera keeps up at once.
  target->setPosition({30, 0.5f, -4});
  Loop().RunFrames(1);
  EXPECT_NEAR(glm::distance(follow.transform().position(), glm::vec3(30, 12.5f, -12)), 0, 1e-2f);
  EXPECT_EQ(follow.smoothFactor, 0);
}

}  // namespace
}  // namespace Quillon
