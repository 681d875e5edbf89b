/*
 * Plays pointer input on the merge board and checks how a card is picked up, carried and dropped.
 * While a card is carried, its slot looks empty and a separate drag slot shows it, but the stored
 * row changes only at the drop. The drop then moves the card, merges it with an equal one or puts
 * it back, and a merge also affects gems, start level and tutorial. Tests compare the stored row
 * with the board after the drop; gem checks must first wait for the coins to land.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/merge/Economy.h"
#include "game/ui/EarningCollector.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace Quillon {
namespace {

class MergeBoardDragTest : public MergeBoardFixture {
 protected:
  // Until the merge gems have landed in the header.
  void LetCoinsLand() {
    // Steps one frame at a time and gives up after 600, so a collector that does not become idle
    // leads to a failed check instead of an endless loop.
    for (int i = 0; i < 600 && !header.gemCollector->isIdle(); ++i) Loop().RunFrames(1);
  }
};

TEST_F(MergeBoardDragTest, APickedUpCardFloatsUnderTheFingerAndItsTwinsAreFramed) {
  BuildBoard({2, 1, 2, 0});
  Show();
  const glm::vec2 from = Centre(0);
  events->Process({0, platform::PointerPhase::Began, from});
  EXPECT_EQ(board->draggedSlot, &Slot(0));
  EXPECT_EQ(Slot(0).level(), 0) << "the slot shows the card gone";
  EXPECT_TRUE(Shown(board->dragSlot));
  EXPECT_EQ(board->dragSlot->level(), 2);
  // Slot 2 holds the same level 2 as the carried card and is framed; slot 1 holds level 1 and is
  // not.
  EXPECT_TRUE(Slot(2).selected());
  EXPECT_FALSE(Slot(1).selected());
  EXPECT_EQ(CountSounds(SoundEventType::ButtonTap), 1);

  const glm::vec2 to = from + glm::vec2(140, -260);
  events->Process({0, platform::PointerPhase::Moved, to});
  EXPECT_NEAR(glm::distance(Centre(board->dragSlot->rect()), to), 0, 0.5f);
  // Nothing is stored until the card is dropped.
  EXPECT_EQ(game->formation(), (std::vector<int>{2, 1, 2, 0}));

  events->Process({0, platform::PointerPhase::Ended, to});
  EXPECT_FALSE(Shown(board->dragSlot));
  EXPECT_EQ(board->draggedSlot, nullptr);
  EXPECT_FALSE(Slot(2).selected());
}

// One drop with the row it must leave behind; after is compared with both the stored row and the
// levels shown.
struct DropCase {
  const char* name;
  std::vector<int> formation;
  int from, to;  // slots; -1 drops on the panel between the rows
  std::vector<int> after;
  bool merges;
};

// A merge leaves the raised card in the target slot and empties the source: dragging index 1 onto
// 0 in {2, 2, 0} gives {3, 0, 0}. Two cards of the top level stay apart, as do cards of different
// levels. Each row expects exactly one sound, a merge or a drop.
TEST_F(MergeBoardDragTest, ACardDroppedMovesMergesBelowTheTopLevelOrGoesBack) {
  constexpr int top = 99;  // stands for the game's highest character level
  std::vector<DropCase> cases = {
      {"onto an empty slot", {1, 0, 0}, 0, 2, {0, 0, 1}, false},
      {"back onto its own slot", {1, 0, 0}, 0, 0, {1, 0, 0}, false},
      {"onto a card of another level", {1, 2, 0}, 0, 1, {1, 2, 0}, false},
      {"onto its twin", {2, 2, 0}, 1, 0, {3, 0, 0}, true},
      {"onto its twin at the top level", {top, top, 0}, 0, 1, {top, top, 0}, false},
      {"onto no slot", {1, 0, 0}, 0, -1, {1, 0, 0}, false},
  };
  for (DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PlayerPrefs::OpenInMemory();
    BuildBoard({1});
    const int highest = game->maxCharacterLevel();
    for (std::vector<int>* list : {&c.formation, &c.after})
      std::replace(list->begin(), list->end(), top, highest);
    game->setFormation(c.formation);
    game->SaveFormation();
    Show();
    sounds.clear();
    analytics.clear();
    const std::int64_t gems = game->gem();
    // With no target slot the card is let go (360 + 24) / 2 = 192 units below the centre of slot
    // 0.
    const glm::vec2 target = c.to >= 0 ? Centre(c.to) : Centre(0) + glm::vec2(0, -(360 + 24) * 0.5f);
    Drag(Centre(c.from), target);
    // Merge gems are added as they reach the header, so the balance is complete only after this
    // wait.
    LetCoinsLand();
    EXPECT_EQ(game->formation(), c.after);
    EXPECT_EQ(ShownLevels(), c.after);
    EXPECT_EQ(CountSounds(SoundEventType::CardMerge), c.merges ? 1 : 0);
    EXPECT_EQ(CountSounds(SoundEventType::CardDrop), c.merges ? 0 : 1);
    EXPECT_EQ(game->gem() - gems, c.merges ? game->GetMergeGemEarning() : 0) << "merge gems through the header";
    EXPECT_EQ(CountAnalytics(AnalyticsType::MergeActions, "CardMerge"), c.merges ? 1 : 0);
    engine.reset();
  }
}

// The merge lifts the start level to 3 at once, but the row stays at three slots. The purchase
// then fills index 1 and appends a locked slot, giving {3, 1, 0, -1}.
TEST_F(MergeBoardDragTest, AMergeRaisesTheStartLevelButOnlyTheNextPurchaseGrowsTheBoard) {
  BuildBoard({2, 2, 0});
  Economy::setGold(1'000'000);
  Show();
  Drag(1, 0);
  EXPECT_EQ(game->formation(), (std::vector<int>{3, 0, 0}));
  EXPECT_EQ(game->playerStartLevel(), 3);
  EXPECT_EQ(board->characterLevelTxt->text(), "LEVEL 3");
  EXPECT_EQ(board->activeSlots.size(), 3u) << "a drag merge alone adds no slot";

  ASSERT_TRUE(Tap("PurchaseBtn"));
  EXPECT_EQ(game->formation(), (std::vector<int>{3, 1, 0, -1}));
  EXPECT_EQ(board->activeSlots.size(), 4u);
  EXPECT_EQ(Slot(3).state(), SlotState::Locked);
}

TEST_F(MergeBoardDragTest, TheFirstMergeAdvancesTheTutorialOnlyWhenItMakesLevelTwoInSlotZero) {
  struct Case {
    int from, to;
    int step;
  };
  // Both drags make a level-2 card, but only the one that ends in slot 0 moves the step from 1 to
  // 2; in slot 1 the step stays 1.
  for (const Case c : {Case{1, 0, 2}, Case{0, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "into slot " << c.to);
    platform::PlayerPrefs::OpenInMemory();
    // Set after the store is reopened and before the board is built, so that the board starts at
    // this step.
    Config::setMergeTutorial(1);
    BuildBoard({1, 1, 0});
    Show();
    EXPECT_TRUE(Shown(board->tutorialItems[1])) << "the hint points at the first pair";
    Drag(c.from, c.to);
    EXPECT_EQ(Config::mergeTutorial(), c.step);
    if (c.step == 2) {
      EXPECT_FALSE(Shown(board->tutorialItems[1]));
    }
    engine.reset();
  }
}

TEST_F(MergeBoardDragTest, ACardBelowTheBoughtLevelIsRaisedWhenLaidOutAndAfterADrop) {
  // From start level 8 on (the slot count) a bought card is of level 8 - 6.
  BuildBoard({8, 1, 0});
  ASSERT_EQ(game->purchaseCardLevel(), 2);
  Show();
  EXPECT_EQ(game->formation(), (std::vector<int>{8, 2, 0}));
  EXPECT_EQ(Slot(1).levelTxt->text(), "LEVEL 2");

  // The second half needs a board laid out while level 1 was still the bought level, so that the
  // raise can come only from the drop.
  engine.reset();
  platform::PlayerPrefs::OpenInMemory();
  BuildBoard({1, 0, 0});
  Show();
  game->setPlayerStartLevel(8);  // a card of level 1 is now worth less than a bought one
  Drag(0, 1);
  EXPECT_EQ(game->formation(), (std::vector<int>{0, 2, 0}));
}

// The pointer that picked the card up owns the drag. The finger's press on slot 1 and its release
// over slot 2 are both ignored, and the card lands in slot 2 only when the mouse itself lets go
// there.
TEST_F(MergeBoardDragTest, ASecondFingerNeitherPicksUpNorDropsWhileTheMouseCarriesACard) {
  constexpr int kMouse = -1;
  BuildBoard({1, 2, 0});
  Show();
  events->Process({kMouse, platform::PointerPhase::Began, Centre(0)});
  events->Process({0, platform::PointerPhase::Began, Centre(1)});
  events->Process({0, platform::PointerPhase::Ended, Centre(2)});
  EXPECT_EQ(board->dragSlot->level(), 1);
  EXPECT_EQ(Slot(1).level(), 2);
  EXPECT_EQ(game->formation(), (std::vector<int>{1, 2, 0})) << "nothing dropped yet";
  events->Process({kMouse, platform::PointerPhase::Moved, Centre(2)});
  events->Process({kMouse, platform::PointerPhase::Ended, Centre(2)});
  EXPECT_EQ(game->formation(), (std::vector<int>{0, 2, 1}));
}

}  // namespace
}  // namespace Quillon
