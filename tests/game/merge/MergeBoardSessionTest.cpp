#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "tests/game/scene/PlayableMainScene.h"

namespace Quillon {
namespace {

// A returning player's launch of the whole game, headless: the board opens as the home
// screen and is played through its real controls only, up to the next match.
class MergeBoardSession : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    platform::PlayerPrefs::SetInt("MatchCount", 1);
    platform::PlayerPrefs::SetString("Formation", "2,1,0,-1");
    platform::PlayerPrefs::SetInt("PlayerStartLevel", 2);
    platform::PlayerPrefs::SetString("Gold", "1000000");
    platform::PlayerPrefs::SetString("Gem", "100");
    platform::PlayerPrefs::SetInt("MergeTutorial", 2);
    LoadPlayableMainScene(Loop());
    EventManager::gameEvent.Add([this](GameEventType type) {
      if (type == GameEventType::PrepareForMatch) ++prepared;
      if (type == GameEventType::ShallStartMatch) ++started;
    });
    screen = Loop().scene().FindObjectOfType<UIController>();
  }

  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !condition(); ++i) Loop().RunFrames(1);
    return condition();
  }

  bool Tap(const char* name) {
    const bool hit = platform::EventSystem::current()->Tap(name);
    Loop().RunFrames(1);
    return hit;
  }

  static glm::vec2 Centre(const MergeSlot& slot) {
    glm::vec2 corners[4];
    slot.rect().GetScreenCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
  }

  // A finger drags from one slot to another, frame by frame, as the input arrives.
  void Drag(const MergeSlot& from, const MergeSlot& to) {
    const glm::vec2 a = Centre(from), b = Centre(to);
    platform::Input::QueuePointer(0, platform::PointerPhase::Began, a);
    Loop().RunFrames(1);
    for (int i = 1; i <= 6; ++i) {
      platform::Input::QueuePointer(0, platform::PointerPhase::Moved, a + (b - a) * (static_cast<float>(i) / 6));
      Loop().RunFrames(1);
    }
    platform::Input::QueuePointer(0, platform::PointerPhase::Ended, b);
    Loop().RunFrames(1);
  }

  UIController* screen = nullptr;
  int prepared = 0, started = 0;
};

TEST_F(MergeBoardSession, BuyMergeUnlockThenTheBattleButtonStartsTheNextMatch) {
  ASSERT_NE(screen, nullptr);
  MergeManager* board = screen->mergeBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(RunUntil([board] { return board->isShown(); }, 5)) << "a returning player's launch opens the board";
  Gamification& game = *Gamification::Instance();
  EXPECT_FALSE(Config::isMatchActive());
  EXPECT_FALSE(screen->IsPopUpOpen(PopUpType::Start));

  ASSERT_TRUE(Tap("PurchaseBtn"));
  EXPECT_EQ(game.formation(), (std::vector<int>{2, 1, 1, -1}));

  const std::int64_t gems = game.gem();
  Drag(*board->SlotAt(2), *board->SlotAt(1));
  EXPECT_EQ(game.formation(), (std::vector<int>{2, 2, 0, -1}));
  ASSERT_TRUE(RunUntil([&] { return game.gem() == gems + game.GetMergeGemEarning(); }, 5))
      << "the merge gems fly into the header";

  ASSERT_EQ(game.slotUnlockCost(), 40);
  ASSERT_TRUE(Tap("UnlockBtn"));
  EXPECT_EQ(game.formation(), (std::vector<int>{2, 2, 0, 0}));
  EXPECT_EQ(game.gem(), gems + game.GetMergeGemEarning() - 40);
  EXPECT_EQ(platform::PlayerPrefs::GetString("Formation"), "2,2,0,0");

  ASSERT_TRUE(Tap("BattleBtn"));
  ASSERT_TRUE(RunUntil([this] { return prepared == 1; }, 2));
  EXPECT_FALSE(board->isShown());
  ASSERT_TRUE(RunUntil([this] { return started == 1; }, 30)) << "the level start counts the players into the match";
  EXPECT_TRUE(Config::isMatchActive());
}

}  // namespace
}  // namespace Quillon
