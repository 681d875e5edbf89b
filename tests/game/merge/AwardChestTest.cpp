#include <vector>

#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/AwardCard.h"
#include "game/merge/AwardChest.h"
#include "game/merge/Economy.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "support/GameFixture.h"
#include "tests/game/merge/AutoMergeFixture.h"
#include "tests/game/scene/PlayableMainScene.h"

namespace Quillon {
namespace {

class AwardChestTest : public AutoMergeFixture {};

TEST_F(AwardChestTest, CardsAreRevealedInTurnFlyIntoHeldSlotsAndCountAsThePurchasesTheyAreWorth) {
  // In the progression cohort a start level of 4 buys level-2 cards, and a level-4
  // player's award is one level-3 card, paid as two level-2 cards.
  Config::progCohortIndex = 2;
  BuildAwards({4, 0, 0, 0});
  game->setCardMergeCounts(std::vector<int>{0, 1, 1, 2});
  Show();
  ASSERT_EQ(game->purchaseCardLevel(), 2);
  ASSERT_EQ(Economy::cardRewardFormation(), (std::vector<int>{2, 2}));
  const int purchases = Economy::purchaseCount();

  chest->Show();
  EXPECT_TRUE(Shown(chest));
  EXPECT_EQ(Economy::purchaseCount(), purchases + 2) << "2^(2-2) for each card";
  ASSERT_EQ(chest->activeCards.size(), 2u);
  AwardCard& first = *chest->activeCards[0];
  AwardCard& second = *chest->activeCards[1];
  // Side by side about the middle: a card's width is 280 and the gap 40.
  EXPECT_FLOAT_EQ(platform::RectOf(first.gameObject()).anchoredPosition().x, -160);
  EXPECT_FLOAT_EQ(platform::RectOf(second.gameObject()).anchoredPosition().x, 160);
  EXPECT_EQ(first.levelTxt->text(), "LEVEL 2");
  EXPECT_EQ(first.nameTxt->text(), game->GetCharacterName(2));
  EXPECT_FALSE(Shown(chest->cards[2])) << "a third card is not part of this award";
  EXPECT_FALSE(Shown(&second)) << "the second card comes a quarter of a second later";

  // The first card's reveal ends and it leaves for the first empty slot, which is held
  // for it while it flies: the slot still looks empty, and the next card looks further on.
  ASSERT_TRUE(RunUntil([&] { return game->formation()[1] == kReservedSlot; }, 2));
  EXPECT_TRUE(Shown(&second));
  EXPECT_EQ(Slot(1).level(), 0);
  ASSERT_TRUE(RunUntil([&] { return game->formation()[2] == kReservedSlot; }, 2));
  EXPECT_NE(game->formation()[1], 0);
  EXPECT_EQ(second.targetSlotIndex, 2);

  ASSERT_TRUE(RunUntil([&] { return !Shown(chest); }, 3));
  EXPECT_EQ(game->formation(), (std::vector<int>{4, 2, 2, 0}));
  EXPECT_EQ(ShownLevels(), (std::vector<int>{4, 2, 2, 0}));
  EXPECT_TRUE(chest->activeCards.empty());
  EXPECT_FALSE(Shown(&first));
  // Each card landed at two thirds of its size, half a unit under its slot's centre.
  EXPECT_NEAR(first.transform().localScale().x, 0.6666667f, 1e-4f);
  const glm::vec2 landed = platform::RectOf(second.gameObject()).position();
  const glm::vec2 slot = Slot(2).rect().position();
  EXPECT_NEAR(landed.x, slot.x, 0.01f);
  EXPECT_NEAR(landed.y, slot.y - 0.5f, 0.01f);
  EXPECT_EQ(Economy::purchaseCount(), purchases + 2) << "counted once, when the award opened";
}

// The main scene of a returning player: the scene driver opens the board at launch and
// hands it the rewards of videos and tickets.
class AwardRewardsInTheScene : public testing_support::GameFixture {};

TEST_F(AwardRewardsInTheScene, AVideoCreditsTheAutoMergeButtonAndATicketOpensTheCardAward) {
  platform::PlayerPrefs::SetInt("MatchCount", 3);
  LoadPlayableMainScene(Loop());
  Loop().RunSeconds(1);
  MergeManager* board = Loop().scene().FindObjectOfType<MergeManager>();
  ASSERT_NE(board, nullptr) << "the board is open";
  ASSERT_NE(board->autoMergeBtn, nullptr);
  ASSERT_NE(board->awardChest, nullptr);
  Gamification* game = Gamification::Instance();
  EventManager* bus = EventManager::Instance();

  const int credits = game->autoMergeCredit();
  bus->SendAdRewardEvent(RewardVideoType::AutoMergePurchase);
  for (int frame = 0; frame < 600 && !board->autoMergeBtn->saveAmounts.empty(); ++frame) Loop().RunFrames(1);
  EXPECT_EQ(game->autoMergeCredit(), credits + game->gameSettings().autoMergeRVAward);

  const int empty = game->emptySlotCount();
  ASSERT_GT(empty, 0);
  bus->SendTicketRewardEvent(RewardVideoType::CardPurchase);
  EXPECT_TRUE(board->awardChest->gameObject().activeInHierarchy());
  for (int frame = 0; frame < 600 && board->awardChest->gameObject().activeSelf(); ++frame) Loop().RunFrames(1);
  EXPECT_FALSE(board->awardChest->gameObject().activeSelf());
  EXPECT_LT(game->emptySlotCount(), empty) << "the award's cards are on the board";
}

}  // namespace
}  // namespace Quillon
