/*
 * Drives the achievement list and the completion pop-up through the built progression screen.
 * Tests log progress on the manager, open the list or ask for the pop-up, tap the claim buttons
 * and compare gems, deck, layout and badge. Progress is logged before the list is shown, and
 * awards are read after Settle, because a claim moves the mission on at once while its gems arrive
 * later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionScreensFixture.h"
#include "game/core/Gamification.h"
#include "game/ui/AchievementController.h"
#include "game/ui/AchievementListItem.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {
namespace {

using T = AchievementType;

class AchievementScreen : public ProgressionScreensFixture {
 protected:
  AchievementController& List() { return *controller->achievementController->GetComponent<AchievementController>(); }
  // Two frames let the opened list build and lay out its items before a test reads them.
  void ShowList() {
    controller->achievementController->SetActive(true);
    Loop().RunFrames(2);
  }
  AchievementListItem& Item(AchievementType type) {
    for (AchievementListItem* item : List().items)
      if (item->type == type) return *item;
    // Item returns a reference, so a missing type ends the test here instead of handing back
    // nothing.
    throw std::runtime_error("no item");
  }
  // The items from the top of the list down.
  std::vector<AchievementType> ShownOrder() {
    // Sorts a copy, so the controller's own list keeps its order. Positions below the top are
    // negative, hence the larger y comes first.
    std::vector<AchievementListItem*> items = List().items;
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
      return a->rect->anchoredPosition().y > b->rect->anchoredPosition().y;
    });
    std::vector<AchievementType> order;
    for (const AchievementListItem* item : items) order.push_back(item->type);
    return order;
  }
  PopUp& Notice() { return *controller->popUp(PopUpType::AchievementComplete); }
  std::int64_t Gems() const { return game->gem(); }
};

TEST_F(AchievementScreen, TheListIsSortedByProgressWithClaimableMissionsOpenedUp) {
  BuildScreen();
  AchievementManager& missions = game->achievementManager;
  missions.Log(T::Bonus, 2, false);        // 2 of 2
  missions.Log(T::Collection, 25, false);  // past its 20
  missions.Log(T::Eliminate, 2, false);    // 2 of 8
  missions.Log(T::MatchCount, 3, false);   // 3 of 4
  ShowList();

  const std::vector<AchievementType> order = ShownOrder();
  ASSERT_EQ(order.size(), 7u);
  // Only places 2 and 3 are compared. The two claimable missions come before them in an order the
  // test leaves open, then 3 of 4 (0.75) goes ahead of 2 of 8 (0.25).
  EXPECT_EQ(std::vector<AchievementType>(order.begin() + 2, order.begin() + 4),
            (std::vector<AchievementType>{T::MatchCount, T::Eliminate}));
  for (AchievementType claimable : {T::Bonus, T::Collection}) {
    SCOPED_TRACE(AchievementTypeName(claimable));
    AchievementListItem& item = Item(claimable);
    EXPECT_TRUE(Shown(item.claimButtons));
    EXPECT_TRUE(Shown(item.backgrounds[1]));
    EXPECT_FALSE(Shown(item.backgrounds[0]));
    // A claimable item is taller to make room for its buttons, which the running sum of heights
    // below has to take into account.
    EXPECT_FLOAT_EQ(item.rect->sizeDelta().y, List().expandedItemHeight);
  }
  EXPECT_EQ(TextOf(Item(T::Collection).missionTxt), "Mission 1 Complete");
  EXPECT_EQ(TextOf(Item(T::Collection).progressTxt), "20/20");  // never beyond the target
  EXPECT_EQ(TextOf(Item(T::MatchCount).missionTxt), "Mission 1");
  EXPECT_EQ(TextOf(Item(T::MatchCount).progressTxt), "3/4");
  // The bar's width follows the progress: 3 of 4 gives 0.75 of the full width.
  EXPECT_FLOAT_EQ(Item(T::MatchCount).progressBar->sizeDelta().x, Item(T::MatchCount).barWidth * 0.75f);
  EXPECT_FALSE(Shown(Item(T::MatchCount).claimButtons));
  EXPECT_FLOAT_EQ(Item(T::MatchCount).rect->sizeDelta().y, List().itemHeight);
  // Gem awards fill their bar with the gem picture, card awards with the other.
  EXPECT_EQ(Item(T::Bonus).progressBarImage->sprite(), Item(T::Bonus).barSprites[0]);
  EXPECT_EQ(Item(T::MatchCount).progressBarImage->sprite(), Item(T::MatchCount).barSprites[1]);

  // Stacked from the top: each item starts where the one above it ends.
  float y = List().verticalPadding[0];
  for (AchievementType type : order) {
    EXPECT_FLOAT_EQ(Item(type).rect->anchoredPosition().y, -y) << AchievementTypeName(type);
    y += Item(type).rect->sizeDelta().y;
  }
  // After the loop y holds the top padding plus all seven heights, so the container needs only the
  // bottom padding on top of that to scroll to its end.
  EXPECT_FLOAT_EQ(List().itemContainer->sizeDelta().y, y + List().verticalPadding[1]);
}

TEST_F(AchievementScreen, APlainClaimPaysThroughTheCollectorAndFoldsTheItem) {
  BuildScreen();
  // Logs one more than the 2 that the first mission asks for, so the claim has a surplus to deal
  // with.
  game->achievementManager.Log(T::Bonus, 3, true);
  ShowList();
  EXPECT_EQ(TextOf(controller->achievementCountTxt), "1");
  const std::int64_t before = Gems();

  ASSERT_TRUE(TapIn(Item(T::Bonus), "MissionClaimBtn"));
  // The level is read before Settle on purpose: the claim must already be recorded while the gems
  // are still on their way, or leaving at that moment would lose it.
  EXPECT_EQ(game->achievementManager.Get(T::Bonus)->level, 2);  // stored before the gems land
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "AchievementMissionClaimBtn"), 1);
  // A second tap may still hit the button or may miss it; the check fails only if it hits and the
  // balance has gone beyond the single award of 4.
  EXPECT_FALSE(TapIn(Item(T::Bonus), "MissionClaimBtn") && Gems() > before + 4);  // one claim only
  Settle();
  EXPECT_EQ(Gems(), before + 4);
  // 3 were logged against 2, and the one left over does not count towards mission 2.
  EXPECT_EQ(game->achievementManager.Get(T::Bonus)->levelCount, 0);  // the surplus is dropped
  EXPECT_FALSE(Shown(Item(T::Bonus).claimButtons));
  EXPECT_EQ(TextOf(Item(T::Bonus).missionTxt), "Mission 2");
  EXPECT_FLOAT_EQ(Item(T::Bonus).rect->sizeDelta().y, List().itemHeight);
  EXPECT_FALSE(Shown(controller->achievementBadge));
}

TEST_F(AchievementScreen, AVideoOrTicketClaimDoublesTheRememberedMission) {
  BuildScreen();
  Achievement& bonus = *game->achievementManager.Get(T::Bonus);
  // Set before logging, so that the 10 counts towards the fifth mission, whose award is large
  // enough to tell a doubled payment from a plain one.
  bonus.level = 5;
  game->achievementManager.Log(T::Bonus, 10, true);
  game->setTicket(1);
  // The scene driver grants a spent ticket as it grants a watched video.
  Subscription grants = EventManager::ticketRewardEvent.Subscribe([this](RewardVideoType type) {
    // Other reward types are ignored, as the same event serves them too. The claim takes no
    // mission as argument: it relies on the one the list remembered when the button was tapped.
    if (type == RewardVideoType::AchievementClaim) ClaimRewardedAchievement(controller);
  });
  ShowList();
  EXPECT_FALSE(Shown(Item(T::Bonus).claimRvBtn));  // a ticket pays in place of the video
  const std::int64_t before = Gems();

  ASSERT_TRUE(TapIn(Item(T::Bonus), "MissionClaimTicketBtn"));
  Settle();
  // 80 is the doubled award, 40 taken twice.
  EXPECT_EQ(Gems(), before + 80);
  EXPECT_EQ(game->ticket(), 0);
  // Back to None once paid. This is what makes the repeated claim at the end of the test return
  // false.
  EXPECT_EQ(List().rewardVideoListener, T::None);
  EXPECT_EQ(CountAnalytics(AnalyticsType::AdAction, "AwardRVBonus"), 1);
  EXPECT_EQ(CountAnalytics(AnalyticsType::UIActions, "AchievementMissionClaimTicketBtn"), 1);
  // A reward nobody waits for claims nothing.
  EXPECT_FALSE(ClaimRewardedAchievement(controller));
}

TEST_F(AchievementScreen, CompletedMissionsArePresentedOneAfterAnother) {
  BuildScreen();
  // Two missions are finished exactly, 8 of 8 and 2 of 2. They pay differently, Eliminate a card
  // and Bonus gems, so each claim can be told apart by what it changes.
  game->achievementManager.Log(T::Eliminate, 8, false);
  game->achievementManager.Log(T::Bonus, 2, true);
  const std::size_t deck = game->cardDeck().size();
  const std::int64_t gems = Gems();
  controller->CheckAchievementsPopUp();
  Loop().RunFrames(1);
  ASSERT_TRUE(controller->IsPopUpOpen(PopUpType::AchievementComplete));
  EXPECT_EQ(Notice().achievementItem->type, T::Eliminate);  // the first in list order
  EXPECT_EQ(TextOf(controller->achievementCountTxt), "2");

  ASSERT_TRUE(TapIn(Notice(), "MissionClaimBtn"));
  Settle();
  // Claiming the first notice adds a single card, and the pop-up is then open again with the next
  // mission, without another call to CheckAchievementsPopUp.
  EXPECT_EQ(game->cardDeck().size(), deck + 1);
  ASSERT_TRUE(controller->IsPopUpOpen(PopUpType::AchievementComplete));
  EXPECT_EQ(Notice().achievementItem->type, T::Bonus);
  EXPECT_EQ(TextOf(Notice().achievementItem->missionTxt), "Mission 1 Complete");

  // Closed for later: nothing is paid and the mission still waits on the badge.
  ASSERT_TRUE(TapIn(Notice(), "CloseBtn"));
  EXPECT_FALSE(controller->IsPopUpOpen(PopUpType::AchievementComplete));
  // The balance was taken before both notices, so this also shows that the Eliminate claim paid no
  // gems.
  EXPECT_EQ(Gems(), gems);
  EXPECT_EQ(TextOf(controller->achievementCountTxt), "1");
  EXPECT_TRUE(Shown(controller->achievementBadge));

  // Closing does not use the notice up: asking again presents the same Bonus mission, and this
  // time the claim pays its 4 gems.
  controller->CheckAchievementsPopUp();
  Loop().RunFrames(1);
  ASSERT_TRUE(TapIn(Notice(), "MissionClaimBtn"));
  Settle();
  EXPECT_EQ(Gems(), gems + 4);
  EXPECT_FALSE(controller->IsPopUpOpen(PopUpType::AchievementComplete));
}

}  // namespace
}  // namespace Quillon
