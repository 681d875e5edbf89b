/*
 * Drives the merge board's buttons through taps and checks both what is shown and what the game
 * holds afterwards. A test builds the board from a row of slots, sets gold, gems, tickets or
 * waiting cards, and calls Show so that the first layout already reflects them. A tap then changes
 * the game, and sounds, analytics and events are counted to see that it acted once. Economy,
 * Config and PlayerPrefs are static and outlast a board, so the table tests reopen the store for
 * each row and drop the engine at its end.
 */
#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/merge/Economy.h"
#include "game/util/Utilities.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/game/merge/MergeBoardFixture.h"

namespace Quillon {
namespace {

class MergeBoardButtonsTest : public MergeBoardFixture {
 protected:
  // Slots that point out a merge, in the order of activeSlots. The flag and the running bounce
  // must agree: a slot with the flag set that does not move is left out.
  std::vector<int> Bouncing() const {
    std::vector<int> slots;
    for (const MergeSlot* slot : board->activeSlots)
      if (slot->isAlertingForMerge && slot->isBouncing()) slots.push_back(slot->index);
    return slots;
  }
  // Enough gold for the purchases made here, so that price is not what stops one.
  static constexpr std::int64_t kRich = 1'000'000'000;
};

// One mix of resources and the control expected for it. The four flags of each array follow the
// order purchase, claim, ticket, video, the same order as the controls array in the test.
struct ControlsCase {
  const char* name;
  bool deck, afford, ticket, emptySlot;
  // Shown, and whether it takes a tap: purchase, claim, ticket, video.
  std::array<bool, 4> shown;
  // Compared only for a control that is shown.
  std::array<bool, 4> pressable;
};

TEST_F(MergeBoardButtonsTest, OneBuyingControlShowsAtATimeAndTakesTapsOnlyWithAnEmptySlot) {
  // A waiting card comes before gold, gold before a ticket, and a ticket before a video. A missing
  // empty slot does not change which control is shown, only whether it takes a tap. The video in
  // the last row has an empty slot but stays unpressable because none is loaded.
  const std::vector<ControlsCase> cases = {
      {"gold", false, true, false, true, {true, false, false, false}, {true, false, false, false}},
      {"gold, board full", false, true, false, false, {true, false, false, false}, {false, false, false, false}},
      {"a waiting card before gold", true, true, false, true, {false, true, false, false}, {false, true, false, false}},
      {"a waiting card, board full", true, false, false, false, {false, true, false, false}, {false, false, false, false}},
      {"a ticket when gold falls short", false, false, true, true, {false, false, true, false}, {false, false, true, false}},
      {"a video otherwise, none loaded", false, false, false, true, {false, false, false, true}, {false, false, false, false}},
  };
  for (const ControlsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store keeps the deck, ticket and row of the previous case out of this one. It has to
    // be opened before BuildBoard creates the game.
    platform::PlayerPrefs::OpenInMemory();
    Config::initialVersionNum = 1008;  // waiting cards come with the daily rewards
    BuildBoard(c.emptySlot ? std::vector<int>{1, 2, 0} : std::vector<int>{1, 2, 3});
    if (c.deck) {
      game->setCardDeck({3});
      game->SaveCardDeck();
    }
    Economy::setGold(c.afford ? kRich : 0);
    game->setTicket(c.ticket ? 1 : 0);
    Show();
    const std::array<platform::Button*, 4> controls = {board->purchaseBtn, board->claimBtn, board->purchaseTicketBtn,
                                                       board->purchaseRvBtn};
    for (std::size_t i = 0; i < controls.size(); ++i) {
      SCOPED_TRACE(controls[i]->gameObject().name());
      EXPECT_EQ(Shown(controls[i]), c.shown[i]);
      if (c.shown[i]) {
        EXPECT_EQ(controls[i]->IsInteractable(), c.pressable[i]);
      }
    }
    // Demands the loading mark only when the video control is expected; in the other rows this
    // passes whatever the mark shows.
    EXPECT_TRUE(Shown(board->purchaseRVBtnLoading) || !c.shown[3]);
    EXPECT_EQ(board->purchaseCostTxt->text(),
              Utilities::ShortenNumberToThousands(Economy::purchaseCost, Economy::coefficient()));
    // The purchase button pulses only while it buys; otherwise it rests a little smaller.
    const bool buys = c.pressable[0];
    EXPECT_EQ(SharedAnimationPlaying("PurchaseBtn"), buys);
    EXPECT_EQ(SharedAnimationPlaying("EarningsGold"), buys);
    // Gives the pulse time to lift the scale above 1; the resting size is exactly 0.9.
    Loop().RunSeconds(0.2f);
    const float scale = board->purchaseBtn->transform().localScale().x;
    if (buys) {
      EXPECT_GT(scale, 1.0f);
    } else {
      EXPECT_FLOAT_EQ(scale, 0.9f);
    }
    engine.reset();
  }
}

// Only a full board points out a pair, and the highest one below the top level wins: in {1, 3, 1,
// 3} the 3s at indexes 1 and 3 bounce, not the 1s. With three equal cards, the two lowest indexes
// are taken.
TEST_F(MergeBoardButtonsTest, AFullBoardThatCannotBuyPointsOutItsHighestPairBelowTheTopLevel) {
  struct Case {
    const char* name;
    std::vector<int> formation;
    std::vector<int> bouncing;
  };
  constexpr int top = 99;  // stands for the highest character level
  std::vector<Case> cases = {
      {"the higher pair", {1, 3, 1, 3}, {1, 3}},
      {"the top level never merges", {top, top, 2, 2}, {2, 3}},
      {"the first two of three", {2, 2, 2, 1}, {0, 1}},
      {"no pair", {1, 2, 3, 4}, {}},
      {"an empty slot to buy into", {2, 2, 0, 1}, {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PlayerPrefs::OpenInMemory();
    // The real top level is known only once a game exists, so a board with one card is built
    // first, and the row is replaced after 99 has been swapped for that level.
    BuildBoard({1});
    std::replace(c.formation.begin(), c.formation.end(), top, game->maxCharacterLevel());
    game->setFormation(c.formation);
    game->SaveFormation();
    // Gold is plentiful, so on a full board the missing slot alone prevents buying.
    Economy::setGold(kRich);
    Show();
    EXPECT_EQ(Bouncing(), c.bouncing);
    if (!c.bouncing.empty()) {
      // Picking a card up ends the pointing.
      events->Process({0, platform::PointerPhase::Began, Centre(c.bouncing[0])});
      EXPECT_TRUE(Bouncing().empty());
      // The partner must be back at exactly its normal size, not stopped in the middle of a
      // bounce.
      EXPECT_EQ(board->slots[static_cast<std::size_t>(c.bouncing[1])]->transform().localScale().x, 1.0f);
      events->Process({0, platform::PointerPhase::Ended, Centre(c.bouncing[0])});
    }
    engine.reset();
  }
}

TEST_F(MergeBoardButtonsTest, BuyingPlacesACardLeftToRightPayingWithACreditFirstAndMovesTheTutorialOn) {
  BuildBoard({1, 0, 0});
  Economy::setGold(kRich);
  Show();
  EXPECT_TRUE(Shown(board->tutorialItems[0])) << "step 0 points at the purchase button";
  // Read before the tap, because the purchase raises the count from which the price is calculated.
  const std::int64_t cost = game->purchaseCost();
  ASSERT_TRUE(Tap("PurchaseBtn"));
  EXPECT_EQ(game->formation(), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(Economy::gold(), kRich - cost);
  EXPECT_EQ(CountSounds(SoundEventType::GoldPurchase), 1);
  EXPECT_EQ(Config::mergeTutorial(), 1);
  EXPECT_FALSE(Shown(board->tutorialItems[0]));
  EXPECT_TRUE(Shown(board->tutorialItems[1])) << "now the first pair is pointed at";

  game->setCard(1);
  const std::int64_t gold = Economy::gold();
  ASSERT_TRUE(Tap("PurchaseBtn"));
  EXPECT_EQ(game->formation(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(game->card(), 0);
  EXPECT_EQ(Economy::gold(), gold) << "a card credit pays first";
  EXPECT_FALSE(board->purchaseBtn->IsInteractable()) << "no empty slot left";
  // The result of the tap is not asserted, since the button is disabled; what matters is that the
  // row stays as it was.
  Tap("PurchaseBtn");
  EXPECT_EQ(game->formation(), (std::vector<int>{1, 1, 1}));
}

// The stored row and the levels drawn on the slots are compared separately, so a claim that
// changed only one of them would fail.
TEST_F(MergeBoardButtonsTest, AWaitingCardIsClaimedIntoTheFirstEmptySlot) {
  Config::initialVersionNum = 1008;
  BuildBoard({1, 0, 0});
  game->setCardDeck({4});
  game->SaveCardDeck();
  Show();
  ASSERT_TRUE(Tap("ClaimBtn"));
  EXPECT_EQ(game->formation(), (std::vector<int>{1, 4, 0}));
  EXPECT_EQ(ShownLevels(), (std::vector<int>{1, 4, 0}));
  EXPECT_TRUE(game->cardDeck().empty());
  EXPECT_FALSE(Shown(board->claimBtn));
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "ClaimCard"), 1);
  EXPECT_EQ(CountSounds(SoundEventType::CardMerge), 1);
}

TEST_F(MergeBoardButtonsTest, ASlotIsUnlockedWithItsGemsAndATapWithoutThemOnlyShowsTheyAreMissing) {
  BuildBoard({1, 0, 0, -1});
  // Three open slots cost 40 gems; the amounts below are chosen around that price.
  ASSERT_EQ(game->slotUnlockCost(), 40);
  game->setGem(40);
  Show();
  EXPECT_TRUE(SharedAnimationPlaying("EarningsGemsAvailable"));
  // The gems are gone before the tap (spent elsewhere): the button still takes it.
  game->setGem(39);
  board->UpdatePurchaseButton();
  // Clears earlier sounds, so the check below covers the refused tap alone.
  sounds.clear();
  ASSERT_TRUE(Tap("UnlockBtn"));
  EXPECT_TRUE(SharedAnimationPlaying("EarningsGemsUnavailable"));
  EXPECT_EQ(game->formation(), (std::vector<int>{1, 0, 0, -1}));
  EXPECT_EQ(Count(GameEventType::DidUnlockSlot), 0);
  EXPECT_TRUE(sounds.empty());

  game->setGem(45);
  // Lays the slots out again with the new balance. The unlock then takes 40 of the 45 gems and
  // leaves 5.
  board->UpdateSlotsWithFormation();
  ASSERT_TRUE(Tap("UnlockBtn"));
  EXPECT_EQ(game->gem(), 5);
  EXPECT_EQ(game->formation(), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(Slot(3).state(), SlotState::Empty);
  EXPECT_FALSE(Slot(3).isBouncing());
  EXPECT_FALSE(SharedAnimationPlaying("EarningsGemsAvailable"));
  EXPECT_EQ(Count(GameEventType::DidUnlockSlot), 1);
  // Stops the test unless exactly one such event exists, so the iterator found below can be
  // dereferenced.
  ASSERT_EQ(CountAnalytics(AnalyticsType::MergeActions, "SlotUnlocked"), 1);
  const auto unlocked = std::find_if(analytics.begin(), analytics.end(),
                                     [](const Analytic& each) { return std::get<1>(each) == "SlotUnlocked"; });
  EXPECT_EQ(std::get<3>(*unlocked), 4) << "slots are counted from 1";
}

// The order matters: the tap only starts the fade, and the match is announced after it, when the
// board is hidden. Half a second of loop time covers the whole passage. A later Show must bring
// back the content as well as the board itself.
TEST_F(MergeBoardButtonsTest, TheBattleButtonFadesOutTheBoardAndThenPreparesTheMatch) {
  BuildBoard({1, 0, 0});
  Show();
  ASSERT_TRUE(Tap("BattleBtn"));
  EXPECT_TRUE(Shown(board->fader));
  EXPECT_EQ(Count(GameEventType::PrepareForMatch), 0) << "not before the screen is dark";
  Loop().RunSeconds(0.5f);
  EXPECT_EQ(Count(GameEventType::PrepareForMatch), 1);
  EXPECT_FALSE(board->isShown());
  EXPECT_FALSE(Shown(board->fader));
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "BattleBtn"), 1);

  Show();
  EXPECT_TRUE(Shown(board->content)) << "the board comes back whole";
}

}  // namespace
}  // namespace Quillon
