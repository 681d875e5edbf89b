/*
 * Plays sessions on the merge board inside the main scene, from stored preferences to the start of
 * a match. Launch comes first in each session: it writes the store, loads the scene, then listens
 * for game events and finds the screen controller. Taps go straight to the current event system,
 * while drags pass through queued pointer input, one frame per step. Whatever takes time, such as
 * opening the board, flying gems or a video, is awaited with RunUntil, and the results are read
 * from the game state, the board and the store.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/Economy.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/services/RewardVideo.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdMediation.h"
#include "platform/ui/Button.h"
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
  // The launch of a player with that formation (its highest card the start level) and purse.
  void Launch(const char* formation, int startLevel, int gems, int tickets = 0) {
    // The preferences must be in the store before the scene is loaded, because the game state is
    // built from them. The formation is comma-separated text: "2,1,0,-1" means cards of level 2
    // and 1, an empty slot and a locked one.
    platform::PlayerPrefs::SetInt("MatchCount", 1);
    platform::PlayerPrefs::SetString("Formation", formation);
    platform::PlayerPrefs::SetInt("PlayerStartLevel", startLevel);
    platform::PlayerPrefs::SetString("Gold", "1000000");
    platform::PlayerPrefs::SetString("Gem", std::to_string(gems));
    platform::PlayerPrefs::SetInt("Ticket", tickets);
    platform::PlayerPrefs::SetInt("MergeTutorial", 2);
    // A rewarded video is always there to watch.
    platform::Settings::Set("ads.rewardedUnit", "07cd40259eb04fe0");
    // Every request is filled and without delay, so the video tests do not depend on chance.
    platform::Settings::Set("ads.rewarded", {{"fillRate", 1.0}, {"latencyMs", 0}, {"cpm", 10.0}});
    LoadPlayableMainScene(Loop());
    // Added after the load, so events sent while loading are not counted. The counters run on over
    // a second Launch in the same test.
    EventManager::gameEvent.Add([this](GameEventType type) {
      if (type == GameEventType::PrepareForMatch) ++prepared;
      if (type == GameEventType::ShallStartMatch) ++started;
    });
    screen = Loop().scene().FindObjectOfType<UIController>();
  }

  // Counts frames at 60 to the second, not real time: 5 seconds are at most 300 frames. The
  // condition is tested before each frame, so one that already holds costs none, and once more at
  // the end; it may therefore run many times and should change nothing.
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !condition(); ++i) Loop().RunFrames(1);
    return condition();
  }

  // Needs a current event system, so it works only after Launch. The extra frame lets the screen
  // react before the test looks.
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
    // Both centres are taken before the press, so the path stays the same even if a card moves
    // under the finger. Each queued step gets a frame of its own, and the sixth already lies on
    // the target.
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
  Launch("2,1,0,-1", 2, 100);
  ASSERT_NE(screen, nullptr);
  MergeManager* board = screen->mergeBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(RunUntil([board] { return board->isShown(); }, 5)) << "a returning player's launch opens the board";
  Gamification& game = *Gamification::Instance();
  EXPECT_FALSE(Config::isMatchActive());
  EXPECT_FALSE(screen->IsPopUpOpen(PopUpType::Start));

  // The bought card has level 1 and lands in the empty slot at index 2.
  ASSERT_TRUE(Tap("PurchaseBtn"));
  EXPECT_EQ(game.formation(), (std::vector<int>{2, 1, 1, -1}));

  const std::int64_t gems = game.gem();
  // Two cards of level 1 become one of level 2 in the target slot, and the source slot is left
  // empty.
  Drag(*board->SlotAt(2), *board->SlotAt(1));
  EXPECT_EQ(game.formation(), (std::vector<int>{2, 2, 0, -1}));
  // The gems are compared with the amount read before the drag, since the reward reaches the purse
  // only after a while.
  ASSERT_TRUE(RunUntil([&] { return game.gem() == gems + game.GetMergeGemEarning(); }, 5))
      << "the merge gems fly into the header";

  ASSERT_EQ(game.slotUnlockCost(), 40);
  ASSERT_TRUE(Tap("UnlockBtn"));
  // The lock at index 3 turns from -1 to 0. The highest card is 2 against four slots, so no
  // further slot is added.
  EXPECT_EQ(game.formation(), (std::vector<int>{2, 2, 0, 0}));
  EXPECT_EQ(game.gem(), gems + game.GetMergeGemEarning() - 40);
  // Read from the store itself, so the unlock must have been saved and not just changed in memory.
  EXPECT_EQ(platform::PlayerPrefs::GetString("Formation"), "2,2,0,0");

  ASSERT_TRUE(Tap("BattleBtn"));
  // The match is prepared first, with the board already closed, and starts later; the two events
  // are counted apart to check that order.
  ASSERT_TRUE(RunUntil([this] { return prepared == 1; }, 2));
  EXPECT_FALSE(board->isShown());
  ASSERT_TRUE(RunUntil([this] { return started == 1; }, 30)) << "the level start counts the players into the match";
  EXPECT_TRUE(Config::isMatchActive());
}

TEST_F(MergeBoardSession, TheScreenControllerKeepsTheShownBoardCurrent) {
  Launch("2,1,0,-1", 2, 0);
  MergeManager* board = screen->mergeBoard();
  ASSERT_TRUE(RunUntil([board] { return board->isShown(); }, 5));
  Gamification& game = *Gamification::Instance();
  ASSERT_TRUE(board->purchaseBtn->gameObject().activeSelf());

  // Every currency change redraws the buying controls and the unlock buttons.
  Economy::setGold(0);
  // With no gold, no gems and one ticket, buying and unlocking both have to offer the ticket. The
  // test does not call the board, so the redraw must come from the screen controller.
  game.setTicket(1);
  Loop().RunFrames(1);
  EXPECT_FALSE(board->purchaseBtn->gameObject().activeSelf());
  EXPECT_TRUE(board->purchaseTicketBtn->gameObject().activeSelf());
  EXPECT_TRUE(board->SlotAt(3)->unlockSlotTicketBtn->gameObject().activeSelf());

  // A formation changed elsewhere is read again on the bus's word.
  game.UpdateFormation(2, 3);
  // No frame runs before the level is read, so the board must reload its slots while the event is
  // being sent.
  EventManager::Instance()->SendEvent(GameEventType::RehreshMergeManagerSlots);
  EXPECT_EQ(board->SlotAt(2)->level(), 3);
}

TEST_F(MergeBoardSession, AVideoOrATicketUnlocksTheSlotTheGemsDoNotCoverAndTheBoardGrowsOn) {
  struct Case {
    const char* button;
    int tickets;
  };
  // Both cases start without gems: the first has just the video to unlock with, the second one
  // ticket.
  for (const Case c : {Case{"UnlockSlotRvBtn", 0}, Case{"UnlockSlotTicketBtn", 1}}) {
    SCOPED_TRACE(c.button);
    // A new store for each case, so the formation unlocked in the first does not reach the second.
    platform::PlayerPrefs::OpenInMemory();
    Launch("4,1,0,-1", 4, 0, c.tickets);
    MergeManager* board = screen->mergeBoard();
    ASSERT_TRUE(RunUntil([board] { return board->isShown(); }, 5));
    // The first video is loaded a moment after start-up.
    ASSERT_TRUE(RunUntil([c] { return c.tickets > 0 || RewardVideo::isAvailable(); }, 10));
    ASSERT_TRUE(Tap(c.button));
    // The reward depends on the whole sequence: the video opens, runs through and is closed. A
    // ticket needs none of these steps.
    if (c.tickets == 0) {
      ASSERT_TRUE(RunUntil([] { return platform::services::AdMediation::fullscreenAd() != nullptr; }, 5));
      platform::services::AdMediation::Tick(60);  // watched to the end
      ASSERT_TRUE(platform::services::AdMediation::PressClose());
    }
    Gamification& game = *Gamification::Instance();
    // The size is tested first, so index 3 is not read from a shorter formation.
    ASSERT_TRUE(RunUntil([&game] { return game.formation().size() > 3 && game.formation()[3] == 0; }, 5));
    EXPECT_EQ(board->SlotAt(3)->state(), SlotState::Empty);
    // Unlocked, a card as high as the board is long asks for the next, locked slot.
    EXPECT_EQ(game.formation(), (std::vector<int>{4, 1, 0, 0, -1}));
    ASSERT_NE(board->SlotAt(4), nullptr);
    EXPECT_EQ(board->SlotAt(4)->state(), SlotState::Locked);
    // The ticket has been spent in the second case; the first had none to begin with.
    EXPECT_EQ(game.ticket(), 0);
    // Ends this launch before the loop starts the next one.
    engine.reset();
  }
}

}  // namespace
}  // namespace Quillon
