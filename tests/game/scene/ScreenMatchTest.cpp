#include <memory>

#include <gtest/gtest.h>

#include "game/arena/CharacterManager.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/scene/MainScene.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"
#include "tests/game/scene/PlayableMainScene.h"

namespace Quillon {
namespace {

// The main scene with its screen, headless: a first launch played from the level start
// to the payout through the real buttons only; the test raises no match event itself.
class ScreenMatch : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    LoadPlayableMainScene(Loop());
    EventManager::gameEvent.Add([this](GameEventType type) {
      if (type == GameEventType::PrepareForMatch) ++prepared;
      if (type == GameEventType::ShallStartMatch) ++started;
      if (type == GameEventType::CleanUpMatch) ++cleanedUp;
    });
    Loop().RunSeconds(0.5);
    screen = Loop().scene().FindObjectOfType<UIController>();
  }

  // Runs the game until the condition holds, at most that long.
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    return RunSceneUntil(Loop(), condition, seconds);
  }

  static platform::Button* Pressable(const char* name) { return PressableSceneButton(name); }

  UIController* screen = nullptr;
  int prepared = 0, started = 0, cleanedUp = 0;
};

TEST_F(ScreenMatch, AFirstLaunchIsPlayedFromTheLevelStartToThePayoutThroughTheButtons) {
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(RunUntil([this] { return screen->IsPopUpOpen(PopUpType::Start); }, 2));
  // The first level start waits for its button.
  Loop().RunSeconds(2);
  EXPECT_EQ(prepared, 0);
  ASSERT_NE(Pressable("StartBattleBtn"), nullptr);
  Pressable("StartBattleBtn")->Press();
  EXPECT_EQ(prepared, 1);
  ASSERT_TRUE(RunUntil([] { return Config::isMatchActive(); }, 15));
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(screen->IsPopUpOpen(PopUpType::Start));

  // The player stands still until the match is over for it, one way or another.
  ASSERT_TRUE(RunUntil([this] { return screen->IsPopUpOpen(PopUpType::End); }, 600));
  EXPECT_EQ(cleanedUp, 1);
  const std::int64_t goldBefore = Economy::gold();
  ASSERT_TRUE(RunUntil([] { return Pressable("NoThanksBtn") != nullptr; }, 5));
  Pressable("NoThanksBtn")->Press();
  ASSERT_TRUE(RunUntil([this] { return !screen->IsPopUpOpen(PopUpType::End); }, 15));

  EXPECT_GT(Economy::gold(), goldBefore);
  EXPECT_EQ(platform::PlayerPrefs::GetString("Gold"), std::to_string(Economy::gold()));
  EXPECT_EQ(Gamification::Instance()->matchCount(), 1);
  // The merge board is the home screen between matches: its battle button fades into the
  // next match, whose level start counts the players in.
  ASSERT_TRUE(RunUntil([] { return Pressable("BattleBtn") != nullptr; }, 2));
  EXPECT_EQ(prepared, 1);
  Pressable("BattleBtn")->Press();
  EXPECT_TRUE(RunUntil([this] { return prepared == 2; }, 2));
  EXPECT_TRUE(RunUntil([this] { return screen->IsPopUpOpen(PopUpType::Start); }, 2));
  EXPECT_FALSE(screen->mergeManager->activeSelf());
}

}  // namespace
}  // namespace Quillon
