/*
 * Plays the auto-merge button on a built board, from the tap that spends a credit to the awards
 * that bring credits in. A tap or AwardCredit starts work that goes on over many frames behind the
 * tap blocker, so the tests check the state at once, then run frames until a condition holds. They
 * compare the game's formation with the levels the slots show, and both with the credits, gems,
 * sounds and analytics that result.
 */
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/merge/AutoMerge.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/ui/EarningCollector.h"
#include "platform/anim/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/game/merge/AutoMergeFixture.h"

namespace Quillon {
namespace {

// Adds to the fixture a board with auto-merge switched on and a test for the end of a chain.
class AutoMergeTest : public AutoMergeFixture {
 protected:
  // Auto-merge offered from level 1; the start level stays above what the chains make,
  // so no new start level gifts credits in the middle of a test.
  void Build(const std::vector<int>& formation, int credits) {
    // Build sets the level before the board is made and the credits before Show, so the button
    // first appears in the state the test asks for.
    Config::autoMergeEnableLevel = 1;
    BuildAwards(formation);
    game->setPlayerStartLevel(6);
    game->setAutoMergeCredit(credits);
    Show();
  }

  bool ChainDone() {
    // All four must hold together: the blocker lifted, no card floating, the gems collected and no
    // credit parcel waiting. One of them alone could be true while the chain still has work to do.
    return !blocked && !Shown(board->dragSlot) && board->earningCollector->isIdle() && control->saveAmounts.empty();
  }
};

TEST_F(AutoMergeTest, OneCreditMergesPairAfterPairInBoardOrderAndPaysTheGemsOnceAtTheEnd) {
  Build({2, 3, 2, 3}, 1);
  ASSERT_TRUE(Shown(control));
  ASSERT_TRUE(Shown(control->autoMergeCountBox));
  EXPECT_FALSE(Shown(control->autoMergeRVBox));
  EXPECT_EQ(control->autoMergeCountTxt->text(), "1");
  // Read before the tap, as the base for both gem checks below.
  const std::int64_t gems = game->gem();

  ASSERT_TRUE(Tap("AutoMergeBtn"));
  EXPECT_EQ(game->autoMergeCredit(), 0) << "one credit for the whole chain";
  EXPECT_TRUE(blocked);
  // The first pair is slots 0 and 2: the right card lifts off and floats to the left one.
  EXPECT_EQ(Slot(2).level(), 0);
  EXPECT_TRUE(Shown(board->dragSlot));
  EXPECT_EQ(board->dragSlot->level(), 2);
  EXPECT_EQ(Slot(0).level(), 2) << "the left card becomes 3 only when the floating card lands";

  ASSERT_TRUE(RunUntil([&] { return Slot(0).level() == 3; }, 1));
  // After the first merge the new 3 in slot 0 pairs with the 3 in slot 1. That makes a 4 and
  // leaves the 3 in slot 3 without a partner, hence 4, 0, 0, 3 at the end.
  EXPECT_EQ(ShownLevels(), (std::vector<int>{3, 3, 0, 3}));
  EXPECT_EQ(game->gem(), gems) << "the gems wait for the end of the chain";

  ASSERT_TRUE(RunUntil([&] { return ChainDone(); }));
  EXPECT_EQ(game->formation(), (std::vector<int>{4, 0, 0, 3}));
  EXPECT_EQ(ShownLevels(), (std::vector<int>{4, 0, 0, 3}));
  EXPECT_EQ(board->autoMergeCount, 2);
  // Two merges were made, so the earning for one is paid twice, in a single sum after the last.
  EXPECT_EQ(game->gem(), gems + 2 * game->GetMergeGemEarning());
  EXPECT_EQ(CountSounds(SoundEventType::CardMerge), 2);
  EXPECT_EQ(CountAnalytics(AnalyticsType::MergeActions, "AutoMerge"), 1);
  EXPECT_EQ(CountAnalytics(AnalyticsType::MergeActions, "CardMerge"), 0) << "a hand merge's event only";
  EXPECT_TRUE(alerts.empty());
  EXPECT_TRUE(Shown(control->autoMergeRVBox)) << "no credits left: more are offered for a video";
  EXPECT_EQ(control->autoMergeRVCountTxt->text(), "+" + std::to_string(game->gameSettings().autoMergeRVAward));
}

TEST_F(AutoMergeTest, CardsAtTheTopLevelHaveNothingToMergeIntoAndNoCreditIsSpent) {
  const int top = 30;
  Build({top, top}, 1);
  // Guards the number above: if the game's top level were to change, the cards would no longer be
  // unmergeable and the test would lose its point.
  ASSERT_EQ(game->maxCharacterLevel(), top);

  ASSERT_TRUE(Tap("AutoMergeBtn"));
  EXPECT_FALSE(blocked);
  EXPECT_FALSE(Shown(board->dragSlot));
  // The search for a pair comes before the payment, so a tap that finds none keeps the credit.
  EXPECT_EQ(game->autoMergeCredit(), 1);
  EXPECT_EQ(game->formation(), (std::vector<int>{top, top}));
  EXPECT_EQ(alerts, std::vector<std::string>{"THERE IS NO CARD TO MERGE"});
  EXPECT_EQ(CountAnalytics(AnalyticsType::MergeActions, "AutoMerge"), 0);
}

TEST_F(AutoMergeTest, CreditsArriveInParcelsOnePerBounceBehindTheTapBlocker) {
  Build({1, 0, 0}, 0);
  std::vector<int> landed;
  // Holds the credit at the last landing, so each difference is the size of one parcel. This
  // relies on the credit being raised before the sound is sent.
  int before = 0;
  EventManager::soundEvent.Add([&](SoundEventType type) {
    if (type != SoundEventType::AutoMergeAward) return;
    landed.push_back(game->autoMergeCredit() - before);
    before = game->autoMergeCredit();
  });

  struct Case {
    int amount;
    std::vector<int> parcels;
  };
  // The parcels add up to the amount, and what does not divide evenly goes into the last: 7 in
  // three parcels is 2, 2 and 3.
  const std::vector<Case> cases = {{1, {1}}, {5, {1, 1, 1, 1, 1}}, {7, {2, 2, 3}}, {12, {3, 3, 3, 3}}};
  for (const Case& each : cases) {
    landed.clear();
    // Credits pile up over the cases, which start at 0, 1, 6 and 13, so each case measures from
    // its own start.
    before = game->autoMergeCredit();
    const int start = before;
    control->AwardCredit(each.amount);
    EXPECT_EQ(std::vector<int>(control->saveAmounts.begin(), control->saveAmounts.end()), each.parcels)
        << each.amount;
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(control->button->interactable());
    EXPECT_TRUE(control->bounceAnim->IsPlaying(AutoMerge::kBounceClip));
    EXPECT_TRUE(Shown(control->autoMergeCountBox));
    EXPECT_EQ(game->autoMergeCredit(), start) << "nothing lands before the first bounce";

    ASSERT_TRUE(RunUntil([&] { return control->saveAmounts.empty(); })) << each.amount;
    EXPECT_EQ(landed, each.parcels) << each.amount;
    EXPECT_EQ(game->autoMergeCredit(), start + each.amount);
    EXPECT_EQ(control->autoMergeCountTxt->text(), std::to_string(start + each.amount));
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(control->button->interactable());
    EXPECT_FALSE(control->bounceAnim->isPlaying());
  }
}

TEST_F(AutoMergeTest, AnAwardOfNoCreditsIsIgnoredAndLeavesTheScreenFree) {
  Build({1, 0, 0}, 2);
  for (int amount : {0, -3}) {
    // Comparing the number of raises also catches a blocker that goes up and comes down again at
    // once, which the flag alone would miss.
    const int raised = Count(GameEventType::ActivateTapBlocker);
    control->AwardCredit(amount);
    EXPECT_EQ(Count(GameEventType::ActivateTapBlocker), raised) << amount;
    EXPECT_TRUE(control->saveAmounts.empty());
    EXPECT_TRUE(control->button->interactable());
    // Gives a bounce started by mistake the time to land before the credit is checked.
    Loop().RunSeconds(1);
    EXPECT_EQ(game->autoMergeCredit(), 2);
    EXPECT_FALSE(blocked);
  }
}

}  // namespace
}  // namespace Quillon
