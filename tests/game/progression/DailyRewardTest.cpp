/*
 * Runs the daily reward rules against a real game state, a preference store and a local time
 * server. Day d after the install opens list index d - 1, so the tests look up a reward's index
 * and then go to day index + 1. A claim marks the index in the stats list, and a boost also
 * becomes the single active reward, kept under its own store key until its charges or its day run
 * out. Tests that reload the game state prove what comes from the store, since the old object is
 * gone by then.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "GameStateFixture.h"
#include "game/config/Config.h"
#include "game/progression/DailyReward.h"
#include "platform/store/PlayerPrefs.h"
#include "support/NtpTestServer.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;

// Seconds in a day, so adding multiples of it to a midnight gives another midnight.
constexpr int kDay = 86400;
// The fixture's device clock: 2026-01-01 10:00, UTC.
constexpr int kInstallDay = 1767225600;

// A player who installed on kInstallDay, with a time server that says what day it is.
class DailyRewards : public GameStateTest {
 protected:
  // Runs before the test body, so the value is in place when Create() builds the game state.
  DailyRewards() { Config::initialVersionNum = 1030; }

  // Day d after the install day, at noon, on the network and in the game's today.
  void GoToDay(int day) {
    // kInstallDay is a midnight, so adding twelve hours gives noon. Day 1 is 1767225600 + 86400 +
    // 43200 = 1767355200.
    const std::int64_t noon = std::int64_t{kInstallDay} + std::int64_t{day} * kDay + 12 * 3600;
    // The server starts on the first call, so a test may create the game and look up an index
    // before choosing its day. Later calls move the same server's clock.
    if (!server)
      server = std::make_unique<testing_support::NtpTestServer>(noon);
    else
      server->Set(noon);
    // The three Config values have to agree: the install moment, the midnight of that day, and the
    // midnight of the day played. Install time stays fixed while only today moves.
    Config::installTime = kInstallDay + 10 * 3600;
    Config::installDay = kInstallDay;
    Config::liveToday = kInstallDay + day * kDay;
  }

  // Dereferences without a check, so the index has to be inside the list.
  static const DailyReward& Reward(const Gamification& game, int index) { return *game.GetDailyReward(index); }

  // The first list index holding a reward of that type.
  static int IndexOf(const Gamification& game, DailyRewardType type) {
    for (int i = 0; i < game.dailyRewardCount(); ++i)
      if (Reward(game, i).type == type) return i;
    // Minus one means the list has no such reward, and it must not be passed on to Reward().
    return -1;
  }

  std::unique_ptr<testing_support::NtpTestServer> server;
};

// Checks each reward's texts and flags on hand-made records, so the result does not depend on what
// the game's list holds.
TEST_F(DailyRewards, RecordsDescribeThemselvesWithTheirExactTexts) {
  GoToDay(1);
  Gamification& game = Create();
  game.setPlayerStartLevel(1);
  // The gold chest pays its rate times this cap: 2 × 15000 = 30000, which the text shortens to
  // 30K. The start level set above likewise supplies the "Level 1" of the first card row.
  Economy::maxMatchEarning = 15000;
  struct Case {
    DailyReward reward;
    const char* thumb;
    const char* detail;
    bool consumable, supportsVideo;
  };
  using T = DailyRewardType;
  using C = DailyRewardCurrency;
  // Each record gives type, currency, rate and count; the remaining fields keep their defaults.
  // Whole rates print without decimals (2x) and others with them (1.5x).
  const Case cases[] = {
      {{T::GoldChest, C::MaxMatchEarning, 2, 0}, "Free Gold",
       "Claim your FREE Gold now.\n<size=60><color=#FFD629>30K Gold</color></size>", false, true},
      {{T::GemChest, C::GemPerKill, 10, 0}, "Free Gems",
       "Claim your FREE Gems now.\n<size=60><color=#F03FF8>10 Gems</color></size>", false, true},
      {{T::MatchGemEarnings, C::Match, 2, 3}, "Extra Gems",
       "2x Kill Gem earnings.\n<size=60><color=#F03FF8>For 3 Battles</color></size>", true, true},
      {{T::MergeGemEarnings, C::Merge, 3, 10}, "Extra Gems",
       "3x Gem Earnings.\n<size=60><color=#F03FF8>For 10 Card Merges</color></size>", true, true},
      {{T::BonusDuration, C::AllDay, 1.5f, 0}, "Extra Time",
       "1.5x duration for Bonuses.\n<size=60><color=#00D1FF>ALL DAY!!!</color></size>", true, false},
      {{T::SpeedBoostDuration, C::Match, 1.5f, 3}, "Extra Time",
       "1.5x Speed Boost duration.\n<size=60><color=#75E31E>For 3 Battles</color></size>", true, true},
      {{T::ShieldDuration, C::Match, 2, 3}, "Extra Time",
       "2x Shield duration.\n<size=60><color=#00D1FF>For 3 Battles</color></size>", true, true},
      {{T::CharacterCard, C::PlayerStartLevel, 0, 0}, "Free Cards",
       "Claim your FREE Card now.\n<size=60><color=#FFD629>Level 1 </color></size>", false, true},
      {{T::CharacterCard, C::MaxCardLevel, 0, 2}, "Free Upgrades",
       "Claim your FREE Card now.\n<size=60><color=#FFD629>Level 3 </color></size>", false, true},
      {{T::SpecialEnvironment, C::None, 0, 0}, "", "<size=60><color=#FFD629>SPECIAL\nENVIRONMENT</color></size>",
       false, false},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, which the loop would otherwise leave unclear.
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(c.reward.thumbAwardLabel(), c.thumb);
    EXPECT_EQ(c.reward.detailLabel(game), c.detail);
    EXPECT_EQ(c.reward.isConsumable(), c.consumable);
    EXPECT_EQ(c.reward.doesSupportRV(), c.supportsVideo);
  }
}

TEST_F(DailyRewards, TheBadgeReportsEveryOpenDayUpToTheLastOfTheList) {
  GoToDay(0);
  Gamification& game = Create();
  // The count is also the number of the last open day, because day 1 belongs to index 0.
  const int last = game.dailyRewardCount();
  // Keeps day 7 strictly inside the list, so the cases below cover a middle day as well as both
  // edges.
  ASSERT_GT(last, 7);
  for (const auto& [day, claimable] : {std::pair{0, false}, std::pair{1, true}, std::pair{7, true},
                                       std::pair{last, true}, std::pair{last + 1, false}}) {
    // Only the game's own today moves here, while the time server stays at day 0.
    Config::liveToday = kInstallDay + day * kDay;
    EXPECT_EQ(game.hasClaimableDailyReward(), claimable) << "day " << day;
  }
  // The last day's own reward is offered on that day, and once claimed the badge goes.
  Config::liveToday = kInstallDay + last * kDay;
  EXPECT_EQ(game.todayDailyRewardIndex(), last - 1);
  game.MarkDailyRewardClaimed(last - 1);
  // Earlier days were never claimed, yet they do not keep the badge on: it answers for today's
  // reward alone.
  EXPECT_FALSE(game.hasClaimableDailyReward());
  // Without network time no day is today.
  Config::liveToday = 0;
  EXPECT_EQ(game.todayDailyRewardIndex(), -1);
  EXPECT_FALSE(game.hasClaimableDailyReward());
}

// In the stats list 0 is open, 1 is expired and 2 is claimed. On day 3 today's index is 2, so
// index 0 stays claimed, the missed index 1 expires, and index 2 is still open.
TEST_F(DailyRewards, ADayLeftUnclaimedIsExpiredOnceALaterDayOpens) {
  GoToDay(3);
  Gamification& game = Create();
  game.MarkDailyRewardClaimed(0);
  game.ExpirePassedDailyRewards(game.todayDailyRewardIndex());
  EXPECT_THAT(std::vector<int>(game.dailyRewardStats().begin(), game.dailyRewardStats().begin() + 4),
              testing::ElementsAre(2, 1, 0, 0));
  EXPECT_TRUE(game.hasClaimableDailyReward());
  // The expiry reaches the store too, not just the list in memory.
  EXPECT_EQ(Utilities::DeserializeInt("DailyRewards").at(1), 1);
  // An index outside the list marks nothing.
  game.MarkDailyRewardClaimed(game.dailyRewardCount());
  game.MarkDailyRewardClaimed(-1);
  // Comparing the store with the list in memory shows that the two rejected indices left them in
  // agreement.
  EXPECT_EQ(Utilities::DeserializeInt("DailyRewards"), game.dailyRewardStats());
}

// A video claim doubles the charges: a reward of 3 battles starts at 6. Each finished match uses
// one, and the last one removes both the active reward and its key.
TEST_F(DailyRewards, AKillGemBoostClaimedWithAVideoLastsTwiceItsBattles) {
  Gamification& game = Create();
  const int index = IndexOf(game, DailyRewardType::MatchGemEarnings);
  ASSERT_GE(index, 0);
  GoToDay(index + 1);
  const DailyReward& reward = Reward(game, index);
  // Read before the claim, as the boost changes this value from then on.
  const int plain = game.eliminateGemEarning();
  game.SaveClaimedDailyReward(reward, true);

  ASSERT_TRUE(game.hasActiveDailyReward());
  EXPECT_EQ(game.activeDailyReward()->count, reward.count * 2);
  EXPECT_EQ(game.activeDailyReward()->claimCount, reward.count * 2);
  // It ends at the midnight that closes its claim day.
  EXPECT_EQ(game.activeDailyReward()->expireTime, kInstallDay + (index + 2) * kDay);
  EXPECT_EQ(game.dailyRewardStats()[static_cast<std::size_t>(index)], 2);
  EXPECT_EQ(game.eliminateGemEarning(), plain * static_cast<int>(reward.rate));
  const auto stored = ParseDailyReward(PlayerPrefs::GetString("ActiveDailyReward", ""));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->count, reward.count * 2);

  // Starting at 1 plays one match fewer than there are charges, which leaves exactly one for the
  // check on the boundary.
  for (int match = 1; match < reward.count * 2; ++match) game.MatchResultHandler();
  ASSERT_TRUE(game.hasActiveDailyReward());
  EXPECT_EQ(game.activeDailyReward()->count, 1);
  EXPECT_EQ(ParseDailyReward(PlayerPrefs::GetString("ActiveDailyReward", ""))->count, 1);
  game.MatchResultHandler();
  EXPECT_FALSE(game.hasActiveDailyReward());
  EXPECT_FALSE(PlayerPrefs::HasKey("ActiveDailyReward"));
  EXPECT_EQ(game.eliminateGemEarning(), plain);
}

// An all-day reward ends by the clock and not by a count, so loading it needs a known time.
// Without one the game cannot tell whether the reward is over, and the key has to survive until it
// can.
TEST_F(DailyRewards, TheStoredRewardLoadsOnlyOnItsDayAndOnlyWithNetworkTime) {
  Gamification& first = Create();
  const int index = IndexOf(first, DailyRewardType::BonusDuration);
  ASSERT_GE(index, 0);
  GoToDay(index + 1);
  first.SaveClaimedDailyReward(Reward(first, index), false);

  // The same day: it is the active reward again after a reload.
  EXPECT_TRUE(Recreate().hasActiveDailyReward());

  // No network time: neither loaded nor dropped.
  server->Set(0);
  // Recreate() destroys the old state, so an active reward could come only from the store.
  EXPECT_FALSE(Recreate().hasActiveDailyReward());
  EXPECT_TRUE(PlayerPrefs::HasKey("ActiveDailyReward"));

  // The next day: the all-day reward has ended, and its key goes with it.
  GoToDay(index + 2);
  EXPECT_FALSE(Recreate().hasActiveDailyReward());
  EXPECT_FALSE(PlayerPrefs::HasKey("ActiveDailyReward"));
}

// The boost still has charges left when the next day's reward is claimed, so it is the passing of
// its day that ends it.
TEST_F(DailyRewards, APaidRewardEndsTheBoostOfAnEarlierDay) {
  Gamification& game = Create();
  const int boost = IndexOf(game, DailyRewardType::MergeGemEarnings);
  ASSERT_GE(boost, 0);
  // The test needs a gem chest directly after the merge boost, and stops here if the list is ever
  // reordered.
  ASSERT_EQ(Reward(game, boost + 1).type, DailyRewardType::GemChest);
  GoToDay(boost + 1);
  game.SaveClaimedDailyReward(Reward(game, boost), false);
  ASSERT_TRUE(game.hasActiveDailyReward());
  GoToDay(boost + 2);
  game.ClaimPaidDailyReward(Reward(game, boost + 1), 2);
  EXPECT_FALSE(game.hasActiveDailyReward());
  EXPECT_FALSE(PlayerPrefs::HasKey("ActiveDailyReward"));
  EXPECT_EQ(game.dailyRewardStats()[static_cast<std::size_t>(boost + 1)], 2);
}

TEST_F(DailyRewards, ACardRewardJoinsTheDeckOncePerClaim) {
  Gamification& game = Create();
  const int index = IndexOf(game, DailyRewardType::CharacterCard);
  GoToDay(index + 1);
  // The level is worked out from the game state, so it is read before the claim adds cards to the
  // deck.
  const int level = Reward(game, index).awardCardLevel(game);
  game.ClaimPaidDailyReward(Reward(game, index), 2);
  // The second argument of the claim multiplies the award: 2 gives two cards of the same level,
  // and nothing else is in the deck.
  EXPECT_THAT(game.cardDeck(), testing::ElementsAre(level, level));
  EXPECT_EQ(Utilities::DeserializeInt("CardDeck"), game.cardDeck());
}

TEST_F(DailyRewards, AMergeBoostPaysEachMergeAndUsesOneChargeAMerge) {
  Gamification& game = Create();
  const int index = IndexOf(game, DailyRewardType::MergeGemEarnings);
  GoToDay(index + 1);
  const DailyReward& reward = Reward(game, index);
  const int base = game.GetMergeGemEarning();
  game.SaveClaimedDailyReward(reward, false);
  // Uses the same float product and truncation as a merge pays, so a fractional rate would still
  // compare equal.
  EXPECT_EQ(game.GetMergeGemEarning(), static_cast<int>(reward.rate * static_cast<float>(base)));
  game.DidMergeCards();
  EXPECT_EQ(game.activeDailyReward()->count, reward.count - 1);
  // Matches do not use a reward counted in merges.
  game.MatchResultHandler();
  EXPECT_EQ(game.activeDailyReward()->count, reward.count - 1);
}

// Every case uses rate 2, so a factor of 2 marks a bonus the reward lengthens and 1 a bonus it
// leaves alone. The plain durations are read first, while no reward is active.
TEST_F(DailyRewards, BonusRewardsLengthenOnlyThePlayersMatchingBonus) {
  GoToDay(1);
  Gamification& game = Create();
  const float speed = game.GetBonusDuration(BonusType::SpeedBooster, true);
  const float shield = game.GetBonusDuration(BonusType::Shield, true);
  using T = DailyRewardType;
  struct Case {
    T type;
    DailyRewardCurrency currency;
    int count;
    float speedFactor, shieldFactor;
  };
  const Case cases[] = {
      {T::SpeedBoostDuration, DailyRewardCurrency::Match, 3, 2, 1},
      {T::ShieldDuration, DailyRewardCurrency::Match, 3, 1, 2},
      {T::BonusDuration, DailyRewardCurrency::AllDay, 0, 2, 2},
      {T::MatchGemEarnings, DailyRewardCurrency::Match, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Writing the store and checking it again replaces the previous case's reward without a
    // reload. The expiry is the midnight after day 1, so the reward is still running.
    PlayerPrefs::SetString("ActiveDailyReward",
                           DailyRewardJson({c.type, c.currency, 2, c.count, c.count, kInstallDay + 2 * kDay}));
    game.CheckActiveDailyReward();
    ASSERT_TRUE(game.hasActiveDailyReward());
    EXPECT_FLOAT_EQ(game.GetBonusDuration(BonusType::SpeedBooster, true), speed * c.speedFactor);
    EXPECT_FLOAT_EQ(game.GetBonusDuration(BonusType::Shield, true), shield * c.shieldFactor);
    // With false as the second argument the duration stays plain, even under a reward that
    // lengthens shields.
    EXPECT_FLOAT_EQ(game.GetBonusDuration(BonusType::Shield, false), shield);
  }
}

}  // namespace
}  // namespace Quillon
