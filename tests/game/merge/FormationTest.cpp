/*
 * Checks how Gamification keeps its row of merge slots and what depends on it: purchases, claims,
 * unlocks, the start level and card rewards. In the list a positive number is a card's level, 0 an
 * empty slot, -1 a locked one and -2 one held for an award card. The tests lay out a row with
 * setFormation and call SaveFormation where the stored text or the start level matters, since
 * saving updates both. Gold and the purchase count live in the static Economy, so a purchase is
 * checked there as well as in the row.
 */
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../progression/GameStateFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using testing::ElementsAre;
using Formation = GameStateTest;

TEST_F(Formation, FreshProfileHoldsOneCardAndPricesTheFirstPurchase) {
  Gamification& game = Create();
  EXPECT_THAT(game.formation(), ElementsAre(1, 0, 0));
  EXPECT_EQ(game.playerStartLevel(), 1);
  EXPECT_EQ(Economy::purchaseCount(), 1);
  EXPECT_EQ(game.purchaseCost(), Economy::purchaseCost);
  EXPECT_EQ(game.emptySlotCount(), 2);
  // Slots are indexed from 0 here, so the first empty one after the card is 1.
  EXPECT_EQ(game.GetEmptySlot(), 1);
}

// The first 0 is at index 2, because the locked -1 before it is passed over. With gold the purse
// goes from 1,000 to 1,000 - 300 = 700. A card credit leaves the gold alone but still counts as a
// purchase, which is why the count ends at 12 and not 11.
TEST_F(Formation, BuyingTakesTheScaledPriceOrACardCreditAndFillsTheFirstEmptySlot) {
  Gamification& game = Create();
  UseModel(game, EconomyModel::Constant);
  game.setFormation({5, -1, 0, 0});
  game.SaveFormation();
  Economy::setPurchaseCount(10);
  ASSERT_EQ(game.purchaseCost(), 300);
  Economy::setGold(1000);

  game.PurchaseCard(Currency::Gold);
  EXPECT_EQ(Economy::gold(), 700);
  EXPECT_EQ(Economy::purchaseCount(), 11);
  EXPECT_THAT(game.formation(), ElementsAre(5, -1, 1, 0));
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "5,-1,1,0");

  game.setCard(2);
  game.PurchaseCard(Currency::Card);
  EXPECT_EQ(game.card(), 1);
  EXPECT_EQ(Economy::gold(), 700);
  EXPECT_THAT(game.formation(), ElementsAre(5, -1, 1, 1));

  game.PurchaseCard(Currency::Gold);  // no empty slot: nothing at all
  EXPECT_EQ(Economy::gold(), 700);
  EXPECT_EQ(Economy::purchaseCount(), 12);
}

// A level-n card is made of 2^(n-1) level-1 cards, so level 5 is worth 16 and a bought level-2
// card 2. The claim therefore adds 16 / 2 = 8 to the count. The level-1 card gives 1 / 2, which is
// 0 in whole numbers, yet it is still placed.
TEST_F(Formation, AClaimedCardCountsAsTheBoughtCardsItIsWorth) {
  Gamification& game = Create();
  game.setFormation({8, 0, 0, 0, 0, 0, 0, 0});
  game.SaveFormation();
  // The saved level-8 card has raised the start level, and with it the bought level that the worth
  // is divided by.
  ASSERT_EQ(game.purchaseCardLevel(), 2);
  game.setCardDeck({5, 1});
  refreshes.clear();
  const int before = Economy::purchaseCount();

  game.ClaimCardFromDeck();
  EXPECT_EQ(Economy::purchaseCount(), before + 8);  // 16 / 2
  EXPECT_EQ(game.formation()[1], 5);
  EXPECT_THAT(game.cardDeck(), ElementsAre(1));
  EXPECT_EQ(PlayerPrefs::GetString("CardDeck"), "1");
  EXPECT_THAT(refreshes, testing::Contains(UIRefreshType::RefreshCardDeck));

  game.ClaimCardFromDeck();  // below the bought level: worth nothing
  EXPECT_EQ(Economy::purchaseCount(), before + 8);
  EXPECT_EQ(game.formation()[2], 1);
}

TEST_F(Formation, SavingRaisesTheStartLevelOncePerHigherCardWithItsEvents) {
  Gamification& game = Create();
  game.setFormation({2, 0, 5, 3});
  game.SaveFormation();
  EXPECT_EQ(game.playerStartLevel(), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerStartLevel"), 5);

  Gamification& other = Recreate();
  other.setPlayerStartLevel(2);
  // Leaves only the events of the save below. From level 2, the 3 and then the 4 each beat the
  // level reached so far, so there are two events.
  analytics.clear();
  other.setFormation({3, 4});
  other.SaveFormation();
  EXPECT_THAT(analytics, ElementsAre(AnalyticsCall{AnalyticsType::MergeActions, "PlayerStartLevelUpgrade", "Level", 3},
                                     AnalyticsCall{AnalyticsType::MergeActions, "PlayerStartLevelUpgrade", "Level", 4}));
  other.setFormation({1, 0});
  other.SaveFormation();
  EXPECT_EQ(other.playerStartLevel(), 4);  // never falls
}

TEST_F(Formation, StartLevelPastThePriceCeilingHoldsDefaultGoldInThousandsOnce) {
  Gamification& game = Create();
  ASSERT_EQ(Economy::model(), EconomyModel::Default);
  // Count and gold are set first, so that the save, which raises the start level to 20, finds the
  // constant price already reached and turns 5,000,000 into 5,000.
  Economy::setPurchaseCount(game.gameSettings().economy.constantPricestartClickCount);
  Economy::setGold(5'000'000);
  game.setFormation({20, 0, 0});
  game.SaveFormation();
  EXPECT_EQ(Economy::coefficient(), 1);
  EXPECT_EQ(Economy::gold(), 5'000);
  game.setPlayerStartLevel(21);
  EXPECT_EQ(Economy::gold(), 5'000);
  EXPECT_EQ(game.coefficientDivider(), 1000);
  // Economy keeps its price in plain gold; the game divides it by the coefficient's 1,000 so that
  // it matches a purse held in thousands.
  EXPECT_EQ(game.purchaseCost(), Economy::purchaseCost / 1000);
}

TEST_F(Formation, SlotUnlockCostsRoundHalfToEven) {
  Gamification& game = Create();
  const int costs[] = {0, 10, 40, 110, 260, 560};
  // The table starts at one open slot, so three open slots cost costs[2] = 40. Counting the locked
  // slot too would give 110.
  for (int open = 1; open <= 6; ++open) {
    SCOPED_TRACE(open);
    std::vector<int> slots(static_cast<std::size_t>(open), 0);
    slots.push_back(-1);  // locked slots are not counted
    game.setFormation(std::move(slots));
    EXPECT_EQ(game.slotUnlockCost(), costs[open - 1]);
  }
}

// Unlocking turns the first -1 into 0 and reports the slot counted from 1, so index 1 is sent as
// 2. Having no locked slot is not enough for all to be unlocked: the row must also hold eight
// slots, and seven open ones still give false.
TEST_F(Formation, SlotsUnlockOneAtATimeAndAllCountOnlyAtTheMaximum) {
  Gamification& game = Create();
  game.setFormation({1, -1, -1});
  analytics.clear();
  game.UnlockFirstLockedSlot();
  EXPECT_THAT(game.formation(), ElementsAre(1, 0, -1));
  EXPECT_THAT(analytics, ElementsAre(AnalyticsCall{AnalyticsType::MergeActions, "SlotUnlocked", "Slot", 2}));
  EXPECT_EQ(game.lockedSlotCount(), 1);

  game.setFormation({1, 0, 0, 0, 0, 0, 0, -1});
  EXPECT_FALSE(game.didUnlockAllSlots());
  game.UnlockFirstLockedSlot();
  EXPECT_TRUE(game.didUnlockAllSlots());
  game.setFormation({1, 0, 0, 0, 0, 0, 0});  // one slot short of the maximum
  EXPECT_FALSE(game.didUnlockAllSlots());

  // Appends the given value and stores the row itself, with no SaveFormation call.
  game.ExpandFormation(-1);
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "1,0,0,0,0,0,0,-1");
}

TEST_F(Formation, ASlotStillHeldForAnAwardCardIsEmptyAgainAfterARestart) {
  // The text must be stored before Create, which reads it, turns the -2 into 0 and writes the
  // repaired row back. The warning counts slots from 1, so index 1 is called slot 2.
  PlayerPrefs::SetString("Formation", "3,-2,0,-1");
  platform::LogCapture capture;
  Gamification& game = Create();
  EXPECT_THAT(game.formation(), ElementsAre(3, 0, 0, -1));
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "3,0,0,-1");
  EXPECT_EQ(game.GetEmptySlot(), 1);
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "slot 2"));
}

// In the first cohort tested the bought level is the start level less 6, but at least 1: 7 gives 1
// and 10 gives 4. In cohort 2 the amount taken off comes from the list: start level 10 uses the
// last element, 10 - 2 = 8, and start level 3 finds a 1, 3 - 1 = 2.
TEST_F(Formation, PurchaseLevelFollowsTheCohort) {
  Gamification& game = Create();
  game.setPlayerStartLevel(7);
  EXPECT_EQ(game.purchaseCardLevel(), 1);
  game.setPlayerStartLevel(10);
  EXPECT_EQ(game.purchaseCardLevel(), 4);

  Config::progCohortIndex = 2;
  game.setCardMergeCounts(std::vector<int>{0, 1, 1, 2});
  EXPECT_EQ(game.purchaseCardLevel(), 8);  // past the list: its last element
  game.setPlayerStartLevel(3);
  EXPECT_EQ(game.purchaseCardLevel(), 2);
  EXPECT_EQ(game.requiredSlotCount(), 3);
}

TEST_F(Formation, CardRewardsSplitGreedilyIntoAtMostThreeCardsThatFit) {
  Gamification& game = Create();
  struct Case {
    int startLevel;
    float rate;
    int emptySlots;
    std::vector<int> levels;
  };
  // Rewards are counted in level-1 cards. Start level 4 stands for 2^3 = 8 of them, so a rate of
  // 0.5 pays 4, which is one level-3 card. With a second slot free it becomes two level-2 cards of
  // the same total worth. In the row for 65, the 64 is one level-7 card, split likewise into two
  // of level 6.
  const Case cases[] = {
      {4, 0.5f, 3, {2, 2}},      // 4 level-1 cards: one level-3 card, split in two as the slots allow
      {4, 0.5f, 1, {3}},         // no room to split
      {4, 0.75f, 3, {3, 2}},     // 6 = 4 + 2
      {5, 0.9f, 3, {4, 3, 2}},   // 15 = 8 + 4 + 2, the last 1 is not paid
      {5, 0.9f, 2, {4, 3}},      // the surplus card is dropped
      {9, 65.0f / 256, 4, {6, 6}},  // 65 = 64 + 1; the level-1 card is below the bought level 3
      {30, 0.5f, 1, {28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startLevel * 100 + c.emptySlots);
    game.setPlayerStartLevel(c.startLevel);
    Tune(game, [&](GameSettings& s) { s.cardRewardRate = c.rate; });
    std::vector<int> slots(static_cast<std::size_t>(c.emptySlots), 0);
    // The last slot is taken by a card of the start level, so exactly emptySlots places are free
    // for the reward.
    slots.push_back(c.startLevel);
    game.setFormation(std::move(slots));
    EXPECT_EQ(Economy::cardRewardFormation(), c.levels);
  }
}

}  // namespace
}  // namespace Quillon
