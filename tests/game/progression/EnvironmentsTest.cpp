/*
 * Follows the list of environments through creation, purchase, selection and the video offer. Each
 * entry is 0 for locked, 1 for owned or 2 for selected, and the list is written to the store
 * whenever it changes here. The price rises with the index: 2 × base for index 1 and 4 × base for
 * index 2. Buying and selecting are separate steps, and only selecting asks for a load.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/EventManager.h"
#include "game/merge/Economy.h"
#include "game/progression/SpecialOfferController.h"
#include "game/progression/GameStateFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;

class Environments : public GameStateTest {
 protected:
  // Create() has to come first, because it makes the event bus the listener is added to.
  Gamification& CreateWithFour() {
    Gamification& game = Create();
    EventManager::gameEvent.Add([this](GameEventType type) {
      if (type == GameEventType::UpdateEnvironment) ++loads;
    });
    game.CreateEnvironments(4);
    return game;
  }
  static std::vector<int> Stored() { return Utilities::DeserializeInt("Environments", {}); }
  int EnvironmentRefreshes() const {
    int n = 0;
    // A refresh value is a set of flags, so one call that combines environments with other parts
    // still counts once.
    for (UIRefreshType type : refreshes)
      if (static_cast<int>(type) & static_cast<int>(UIRefreshType::Environments)) ++n;
    return n;
  }
  int loads = 0;
};

TEST_F(Environments, AFreshProfileOwnsTheFirstAndALaterLaunchReadsTheStoredStates) {
  Gamification& game = Create();
  EXPECT_FALSE(game.didSetEnvironments());
  // Until the list is made there is no selection, which reads as -1.
  EXPECT_EQ(game.selectedEnvironmentIndex(), -1);
  game.CreateEnvironments(4);
  EXPECT_EQ(game.environments(), (std::vector<int>{2, 0, 0, 0}));
  EXPECT_EQ(Stored(), (std::vector<int>{2, 0, 0, 0}));
  EXPECT_EQ(game.selectedEnvironmentIndex(), 0);
  EXPECT_EQ(game.nextLockedEnvironmentIndex(), 1);

  // The 2 sits at index 1, making it the selected one, and the first 0 sits at index 3, making it
  // the next locked one.
  PlayerPrefs::SetString("Environments", "1,2,1,0");
  Gamification& again = Recreate();
  EXPECT_TRUE(again.didSetEnvironments());
  EXPECT_EQ(again.selectedEnvironmentIndex(), 1);
  EXPECT_EQ(again.nextLockedEnvironmentIndex(), 3);
  EXPECT_EQ(again.GetEnvironmentState(2), 1);
  // An index outside the list reads as locked and does not fail.
  EXPECT_EQ(again.GetEnvironmentState(9), 0);
}

TEST_F(Environments, BuyingTakesThePriceAndKeepsTheSelectionUntilSelected) {
  Gamification& game = CreateWithFour();
  const int base = Economy::settings().environmentBasePrice;
  // Index 1 costs 2 × base, so a correct purchase leaves exactly 7 gems.
  game.setGem(2 * base + 7);
  game.UnlockEnvironment(1);
  EXPECT_EQ(game.gem(), 7);
  EXPECT_EQ(Stored(), (std::vector<int>{2, 1, 0, 0}));
  EXPECT_EQ(Utilities::DeserializeInt64("Gem", 0), 7);
  EXPECT_EQ(EnvironmentRefreshes(), 1);
  // The event carries 2 for index 1.
  EXPECT_TRUE(Sent(AnalyticsType::UIActions, "UnlockEnvironment", 2));
  EXPECT_EQ(loads, 0);

  game.ChangeEnvironment(1);
  // The former selection drops to owned as the new one becomes 2, so one entry at most is
  // selected.
  EXPECT_EQ(Stored(), (std::vector<int>{1, 2, 0, 0}));
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(Sent(AnalyticsType::UIActions, "ChangeEnvironment", 2));
  game.ChangeEnvironment(1);  // already selected: nothing to load
  EXPECT_EQ(loads, 1);
  game.ChangeEnvironment(0);
  EXPECT_EQ(Stored(), (std::vector<int>{2, 1, 0, 0}));
  EXPECT_EQ(loads, 2);
}

TEST_F(Environments, APurchaseTheGemsDoNotCoverOrOfAnOwnedOneChangesNothing) {
  Gamification& game = CreateWithFour();
  const int base = Economy::settings().environmentBasePrice;
  // One gem short of the price of index 2, the closest amount that must still be refused.
  game.setGem(4 * base - 1);
  game.UnlockEnvironment(2);  // 4 × base
  game.UnlockEnvironment(0);  // owned already
  game.UnlockEnvironment(7);  // not an environment
  EXPECT_EQ(game.gem(), 4 * base - 1);
  EXPECT_EQ(Stored(), (std::vector<int>{2, 0, 0, 0}));
  EXPECT_EQ(EnvironmentRefreshes(), 0);
}

TEST_F(Environments, TheBadgeShowsWhenTheGemsCoverTheFirstLockedOne) {
  Gamification& game = CreateWithFour();
  const int base = Economy::settings().environmentBasePrice;
  // Index 1 is the first locked one, so the badge turns on between 2 × base - 1 and 2 × base.
  game.setGem(2 * base - 1);
  EXPECT_FALSE(game.ShallShowEnvironmentBadge());
  game.setGem(2 * base);
  EXPECT_TRUE(game.ShallShowEnvironmentBadge());
  // With nothing locked there is no price to compare, and no amount of gems brings the badge back.
  game.setEnvironments({2, 1, 1, 1});
  EXPECT_TRUE(game.didUnlockAllEnvironments());
  game.setGem(100 * base);
  EXPECT_FALSE(game.ShallShowEnvironmentBadge());
}

// The offer's video is its price: a player holding the gems keeps them.
TEST_F(Environments, TheOfferedEnvironmentIsOwnedAndSelectedWithoutItsGems) {
  Gamification& game = CreateWithFour();
  const int base = Economy::settings().environmentBasePrice;
  game.setGem(10 * base);
  game.setMatchCount(12);
  // The offer unlocks and selects in one step, hence one load, and records the match count so that
  // the last offer's match survives in the store.
  game.ClaimEnvironmentOffer(game.nextLockedEnvironmentIndex());
  EXPECT_EQ(game.gem(), 10 * base);
  EXPECT_EQ(Stored(), (std::vector<int>{1, 2, 0, 0}));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(SpecialOfferController::lastOfferMatch(), 12);
  EXPECT_EQ(PlayerPrefs::GetInt("SpecialOfferLastMatch"), 12);
}

}  // namespace
}  // namespace Quillon
