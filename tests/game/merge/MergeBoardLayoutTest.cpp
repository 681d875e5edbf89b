/*
 * Checks where the board places its slots and what each slot shows, by changing the game state and
 * comparing the redrawn board with expected values. In a formation a positive number is a card's
 * level, 0 an empty slot and -1 a locked one. After a change to the game the tests call the board
 * themselves, through UpdateFormation or UpdateSlotsWithFormation; the second is the one that also
 * lets the formation grow.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace Quillon {
namespace {

class MergeBoardLayoutTest : public MergeBoardFixture {};

struct RowCase {
  std::vector<int> formation;
  std::vector<glm::vec2> positions;  // each active slot's, in the slots' own units (300 × 360, gaps of 24)
};

TEST_F(MergeBoardLayoutTest, UpToThreeSlotsShareARowLaidOutForThreeAndMoreFillTwoRowsFirstRowLarger) {
  // A column step is 300 + 24 = 324 and a row step 360 + 24 = 384. Up to three slots use the
  // columns -324, 0 and 324, so a single slot sits at the left. Four slots make two centred
  // columns at -162 and 162; seven make a row of four above a row of three.
  const std::vector<RowCase> cases = {
      {{1}, {{-324, 0}}},
      {{1, 0}, {{-324, 0}, {0, 0}}},
      {{1, 0, 0}, {{-324, 0}, {0, 0}, {324, 0}}},
      {{1, 0, 0, -1}, {{-162, 0}, {162, 0}, {-162, -384}, {162, -384}}},
      {{1, 0, 0, 0, 0, 0, -1}, {{-486, 0}, {-162, 0}, {162, 0}, {486, 0}, {-324, -384}, {0, -384}, {324, -384}}},
  };
  BuildBoard({1});
  Show();
  for (const RowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formation.size() << " slots");
    game->setFormation(c.formation);
    // No frame runs before the positions are compared, so with false the slots must be in place
    // when the call returns.
    board->UpdateFormation(false);
    ASSERT_EQ(board->activeSlots.size(), c.positions.size());
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      EXPECT_EQ(board->activeSlots[i]->index, static_cast<int>(i));
      EXPECT_EQ(board->activeSlots[i]->rect().anchoredPosition(), c.positions[i]) << "slot " << i;
      EXPECT_TRUE(Shown(board->activeSlots[i]));
    }
    // The widgets beyond the formation's length still exist and have to be hidden.
    for (std::size_t i = c.positions.size(); i < board->slots.size(); ++i) EXPECT_FALSE(Shown(board->slots[i]));
  }
}

TEST_F(MergeBoardLayoutTest, TheFullBoardFitsItsPanelAndEveryCardIsFoundWhereItIsDrawn) {
  BuildBoard({4, 3, 2, 1, 1, 0, 0, -1});
  Show();
  ASSERT_EQ(board->activeSlots.size(), 8u);
  glm::vec2 area[4];
  board->slotArea->GetScreenCorners(area);
  for (MergeSlot* slot : board->activeSlots) {
    glm::vec2 corners[4];
    slot->rect().GetScreenCorners(corners);
    // Half a pixel of slack absorbs rounding in the corner positions.
    EXPECT_GE(corners[0].x, area[0].x - 0.5f);
    EXPECT_GE(corners[0].y, area[0].y - 0.5f);
    EXPECT_LE(corners[2].x, area[2].x + 0.5f);
    EXPECT_LE(corners[2].y, area[2].y + 0.5f);
    // A press at the card's centre reaches the card's slot and nothing over it.
    std::vector<platform::RaycastResult> hits;
    events->RaycastAll(Centre(slot->rect()), hits);
    ASSERT_FALSE(hits.empty());
    // A locked slot's tapper takes no raycast, so the front hit there may be one of its buttons;
    // for such a slot it is enough that something is hit.
    if (slot->state() != SlotState::Locked) {
      EXPECT_EQ(hits.front().gameObject, &slot->gameObject());
    }
  }
}

TEST_F(MergeBoardLayoutTest, EachSlotShowsItsStateWithTheCardsPictureNameLevelOrTheUnlockPrice) {
  BuildBoard({3, 0, 1, -1});
  game->setGem(0);
  Show();
  MergeSlot& card = Slot(0);
  EXPECT_EQ(card.state(), SlotState::Allocated);
  EXPECT_EQ(card.levelTxt->text(), "LEVEL 3");
  EXPECT_EQ(card.nameTxt->text(), game->GetCharacterName(3));
  EXPECT_NE(card.avatar->sprite(), nullptr);
  // The checks show which index belongs to which state: 2 to a slot with a card, 1 to an empty
  // one.
  EXPECT_TRUE(Shown(card.stateObjects[2]));
  EXPECT_FALSE(Shown(card.stateObjects[0]));
  EXPECT_EQ(Slot(1).state(), SlotState::Empty);
  EXPECT_TRUE(Shown(Slot(1).stateObjects[1]));

  MergeSlot& locked = Slot(3);
  EXPECT_EQ(locked.state(), SlotState::Locked);
  EXPECT_EQ(locked.gemTxt->text(), std::to_string(game->slotUnlockCost()));
  EXPECT_EQ(game->slotUnlockCost(), 40);
  EXPECT_FALSE(locked.unlockBtn->interactable()) << "no gems";
  EXPECT_TRUE(Shown(locked.unlockSlotRvBtn)) << "the video stands in for the gems";
  EXPECT_FALSE(locked.isBouncing());
  EXPECT_FALSE(locked.tapper->raycastTarget()) << "a locked slot takes no drag";

  // Exactly the price, so 40 gems against a cost of 40 must be enough.
  game->setGem(40);
  board->UpdateSlotsWithFormation();
  EXPECT_TRUE(locked.unlockBtn->interactable());
  EXPECT_FALSE(Shown(locked.unlockSlotRvBtn));
  EXPECT_TRUE(locked.isBouncing()) << "an affordable unlock invites the tap";
}

TEST_F(MergeBoardLayoutTest, UpdateSlotsWithFormationRereadsTheFormationAndAGrownSlotSlidesIntoPlace) {
  BuildBoard({1, 1, 0});
  Show();
  // Puts level 3 at index 2, giving {1, 1, 3}. The highest card now equals the three slots and
  // none is locked, so the update below appends -1. Four slots need two rows, which moves the
  // first slot from -324 to -162.
  game->UpdateFormation(2, 3);  // a card of the board's length: a fourth, locked slot comes
  board->UpdateSlotsWithFormation();
  EXPECT_EQ(game->formation(), (std::vector<int>{1, 1, 3, -1}));
  EXPECT_EQ(ShownLevels(), (std::vector<int>{1, 1, 3, -1}));
  // Animated: the slots move to the two-row places over a quarter second.
  EXPECT_NE(Slot(3).rect().anchoredPosition(), glm::vec2(162, -384));
  Loop().RunSeconds(0.3f);
  EXPECT_EQ(Slot(0).rect().anchoredPosition(), glm::vec2(-162, 0));
  EXPECT_EQ(Slot(3).rect().anchoredPosition(), glm::vec2(162, -384));
}

struct GrowthCase {
  const char* name;
  int progCohort;
  std::vector<int> formation;
  std::vector<int> after;
};

TEST_F(MergeBoardLayoutTest, ABoardGrowsByOneSlotOnlyWhenItsRuleAsks) {
  // In cohort 0 a locked slot is added when the highest card reaches the slot count: {3, 1, 0} has
  // a 3 and three slots. A slot still locked, or no widget left to show, prevents it. In cohort 2
  // the required count is 2 + 1 = 3, so {2, 1} gains one slot, an open 0 instead of a locked -1.
  const std::vector<GrowthCase> cases = {
      {"a card as high as the slot count, none locked", 0, {3, 1, 0}, {3, 1, 0, -1}},
      {"another slot still locked", 0, {3, 4, 0, -1}, {3, 4, 0, -1}},
      {"no card as high as the slot count", 0, {2, 2, 0}, {2, 2, 0}},
      {"every slot widget shown", 0, {8, 2, 2, 2, 2, 2, 2, 2}, {8, 2, 2, 2, 2, 2, 2, 2}},
      // The progression cohort counts the slots its start level needs: 2 + the merge count.
      {"progression cohort, below the required count", 2, {2, 1}, {2, 1, 0}},
      {"progression cohort, at the required count", 2, {2, 1, 0}, {2, 1, 0}},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PlayerPrefs::OpenInMemory();  // each board on a profile of its own
    // The cohort is static and outlives the engine, so it is set before the board is built and put
    // back to 0 at the end of each case.
    Config::progCohortIndex = c.progCohort;
    BuildBoard(c.formation);
    game->setCardMergeCounts(std::vector<int>{1});
    Show();
    board->UpdateSlotsWithFormation();
    EXPECT_EQ(game->formation(), c.after);
    EXPECT_EQ(board->activeSlots.size(), c.after.size());
    // Drops this case's game and scene before the next BuildBoard creates new ones.
    engine.reset();
    Config::progCohortIndex = 0;
  }
}

}  // namespace
}  // namespace Quillon
