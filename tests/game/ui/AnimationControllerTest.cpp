/*
 * Checks that clips are started and stopped by name on the animation player that holds them. The
 * fixture makes two players with three clips between them and one controller that gathers them
 * into a library. The tests call the controller and read the players, running frames in between so
 * that the animator system can act.
 */
#include <gtest/gtest.h>

#include "game/ui/AnimationController.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/scene/GameObject.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

// Two animated screen objects and the controller that plays their clips by name.
class AnimationControllerTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    platform::AnimatorSystem::Install(Loop());
    auto& scene = Loop().scene();
    purchase = &Player("PurchaseButton", {"PurchaseBtn"});
    earnings = &Player("Earnings", {"EarningsGold", "EarningsGemsAvailable"});
    controller = &scene.CreateObject("AnimationController").AddComponent<AnimationController>();
    // Assigned before the first frame runs, so that the players are there when the controller
    // fills its library.
    controller->animations = {purchase, earnings};
    Loop().RunFrames(1);
  }
  platform::Animation& Player(const char* name, std::initializer_list<const char*> clips) {
    platform::Animation& player = Loop().scene().CreateObject(name).AddComponent<platform::Animation>();
    // Nothing starts by itself, so a playing clip in a test can only come from the controller.
    player.setPlayAutomatically(false);
    for (const char* clip : clips) player.AddClip(platform::AnimationClip(clip, 1, true));
    return player;
  }

  platform::Animation* purchase = nullptr;
  platform::Animation* earnings = nullptr;
  AnimationController* controller = nullptr;
};

TEST_F(AnimationControllerTest, ClipsPlayAndStopByNameOnWhicheverPlayerHoldsThem) {
  EXPECT_EQ(AnimationController::Instance(), controller);
  EXPECT_EQ(controller->library.size(), 3u);
  // One call reaches both players, and the unknown name at the end is passed over without stopping
  // the others.
  controller->PlayAnimations({"EarningsGemsAvailable", "PurchaseBtn", "NoSuchClip"});
  Loop().RunFrames(2);
  EXPECT_TRUE(earnings->IsPlaying("EarningsGemsAvailable"));
  EXPECT_TRUE(purchase->IsPlaying("PurchaseBtn"));

  controller->StopAnimation("PurchaseBtn");
  controller->StopAnimation("NoSuchClip");
  Loop().RunFrames(1);
  EXPECT_FALSE(purchase->isPlaying());
  EXPECT_EQ(purchase->poseTime(), 0) << "rewound";
  EXPECT_TRUE(earnings->isPlaying()) << "the other player goes on";
}

TEST_F(AnimationControllerTest, ASecondControllerLeavesTheFirstInCharge) {
  AnimationController& second = Loop().scene().CreateObject("Second").AddComponent<AnimationController>();
  // Lists a single player with one clip: had the second controller taken over, the library in
  // charge would hold 1 entry, not 3.
  second.animations = {purchase};
  Loop().RunFrames(2);
  EXPECT_EQ(AnimationController::Instance(), controller);
  EXPECT_EQ(controller->library.size(), 3u);
}

}  // namespace
}  // namespace Quillon
