/*
 * Checks what a finished match pays in gold, gems, medals and rubies, and how gold and tickets are
 * then spent. Place() sets the inputs of the gold formula: rank, number of participants and
 * earning cap. The earning is a share of the cap, and the medal multiplier comes on top of it in
 * the total. The last test runs the whole match handler and checks the order of its events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameStateFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using MatchResults = GameStateTest;

// The shipped results settings: slices of 0.25 in [0.25, 1], medals x1.5 / x1.3 / x1.15.
void Place(Gamification& game, int ranking, int participants, std::int64_t cap) {
  game.setMatchRanking(ranking);
  game.setStartParticipantsCount(participants);
  Economy::maxMatchEarning = cap;
}

TEST_F(MatchResults, EarningsFollowTheRankingSlices) {
  Gamification& game = Create();
  // Past the first two matches, whose minimum pay would otherwise hide small totals.
  game.setMatchCount(5);
  struct Case {
    int ranking, participants;
    std::int64_t earning, total;
  };
  // The share is (participants - ranking + 1) / participants, raised to the next slice. Rank 54 of
  // 100 gives 47/100, paid as 0.5 × 1000 = 500. Rank 12 of 12 gives 1/12, and 1000 / 12 is cut to
  // 83.
  const Case cases[] = {
      {1, 12, 1000, 1500},  // a win: the full cap, then the gold medal
      {2, 12, 1000, 1300},  // 11/12 lies in the top slice
      {12, 12, 83, 83},     // 1/12 is below the slices: a share of the cap
      {54, 100, 500, 500},  // 0.47 rises to the 0.5 slice
      {76, 100, 250, 250},  // 0.25 is the lowest slice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranking * 1000 + c.participants);
    Place(game, c.ranking, c.participants, 1000);
    EXPECT_EQ(game.matchEarning(), c.earning);
    EXPECT_EQ(game.totalMatchGoldEarning(), c.total);
  }
}

TEST_F(MatchResults, TheFirstMatchesPayAtLeastTwenty) {
  Gamification& game = Create();
  // The last of 12 gets 84 / 12 = 7, with no medal to raise it. Match counts 0 and 1 lift that to
  // 20, while 2 pays the plain 7.
  Place(game, 12, 12, 84);  // 7 gold
  for (const auto& [matchCount, total] : {std::pair{0, 20}, std::pair{1, 20}, std::pair{2, 7}}) {
    game.setMatchCount(matchCount);
    EXPECT_EQ(game.totalMatchGoldEarning(), total) << matchCount;
  }
}

TEST_F(MatchResults, ConstantEarningsRoundUpToTensAndAlwaysBuyTheNextCard) {
  Gamification& game = Create();
  UseModel(game, EconomyModel::Constant);
  Place(game, 1, 12, 1234);
  // With 100 gold held, the next card lacks 1900, more than the cap of 1234, so 1900 is paid. With
  // 900 held it lacks only 1100, so the cap counts, rounded up to 1240.
  Economy::purchaseCost = 2000;
  Economy::setGold(100);
  EXPECT_EQ(game.matchEarning(), 1900);
  Economy::setGold(900);
  EXPECT_EQ(game.matchEarning(), 1240);
}

TEST_F(MatchResults, MedalsNameTheirBonusAndPlacesBelowThePodiumHaveNone) {
  Gamification& game = Create();
  const std::pair<int, const char*> phrases[] = {
      {1, "Gold Medal Bonus x1.5"}, {2, "Silver Medal Bonus x1.3"}, {3, "Bronze Medal Bonus x1.15"}, {4, ""}};
  for (const auto& [ranking, phrase] : phrases) {
    game.setMatchRanking(ranking);
    EXPECT_EQ(game.matchBonusPhrase(), phrase);
  }
  // The loop ended on rank 4, which has no medal and so a neutral multiplier.
  EXPECT_FLOAT_EQ(game.matchRankingMultiplier(), 1.0f);

  Place(game, 4, 12, 1000);
  game.MatchResultHandler();
  // Fourth place leaves all three medal counts at zero and does not open league 2.
  EXPECT_THAT(game.medals(), testing::ElementsAre(0, 0, 0));
  EXPECT_EQ(game.league(), 1);
  EXPECT_TRUE(Sent(AnalyticsType::MatchActions, "Ranking", 4));
  EXPECT_FALSE(Sent(AnalyticsType::MatchActions, "DidGetMedal", 0));
}

TEST_F(MatchResults, MedalsPayRubiesByTheirRates) {
  Gamification& game = Create();
  game.SetMedalCount(Medal::Gold, 2);
  game.SetMedalCount(Medal::Bronze, 5);
  // Two gold medals pay 3 rubies each and five bronze ones 1 each; silver pays nothing as none are
  // held.
  EXPECT_EQ(game.MedalRubyEarning(Medal::Gold), 6);
  EXPECT_EQ(game.MedalRubyEarning(Medal::Silver), 0);
  EXPECT_EQ(game.MedalRubyEarning(Medal::Bronze), 5);
}

TEST_F(MatchResults, EliminationGemsGrowWithTheStartLevelUnderTheLeagueCap) {
  Gamification& game = Create();
  // Indexed by level - 1; levels 8 and 9 both show the cap.
  const int perLevel[] = {1, 2, 2, 4, 6, 10, 18, 20, 20};  // capped at 20 in the newest league
  for (int level = 1; level <= 9; ++level) {
    game.setPlayerStartLevel(level);
    EXPECT_EQ(game.eliminateGemEarning(), perLevel[level - 1]) << level;
  }
  game.setMatchStats({.eliminateCount = 3});
  EXPECT_TRUE(game.didEarnEliminationGems());
  // The loop left the start level at 9, so 3 eliminations pay 3 × 20 = 60, and tripled 180.
  EXPECT_EQ(game.matchGemEarning(), 60);
  EXPECT_EQ(game.multipliedMatchGemEarning(), 180);  // x3 while slots remain to unlock

  // Eight filled slots leave none to unlock, which lowers the multiplier from 3 to 2.
  game.setFormation(std::vector<int>(8, 1));
  EXPECT_EQ(game.gemEarningMultiplier(), 2);
  game.leagueManager.Unlock(2, 1);
  // League 2 must be unlocked first, since league 1 counts as older only once a newer one exists.
  game.leagueManager.SwitchLeague(1, false);
  EXPECT_EQ(game.eliminateGemEarning(), 5);  // an older league's cap
}

TEST_F(MatchResults, GoldEarnedIsScaledToTheHeldUnitButSpendingIsNot) {
  Gamification& game = Create();
  game.AddGold(5'250);
  EXPECT_EQ(Economy::gold(), 5'250);
  // One step of the coefficient makes the held unit a thousand, and 5250 is cut to 5.
  Economy::setCoefficient(1);
  EXPECT_EQ(Economy::gold(), 5);
  game.AddGold(5'250);
  // The new 5250 is scaled to 5 before it is added: 5 + 5 = 10. Spending 4 below takes 4 held
  // units, leaving 6.
  EXPECT_EQ(Economy::gold(), 10);
  EXPECT_TRUE(game.CanAfford(10));
  EXPECT_FALSE(game.CanAfford(11));
  game.SpendGold(4);
  EXPECT_EQ(Economy::gold(), 6);
  EXPECT_EQ(PlayerPrefs::GetString("Gold"), "6");
}

TEST_F(MatchResults, TicketsPayForAVideoOnlyWhenHeld) {
  Gamification& game = Create();
  // No ticket is held, so the call is refused and no reward event is raised.
  EXPECT_FALSE(game.SpendTicket(RewardVideoType::GoldMultiplier, 1));
  EXPECT_TRUE(ticketRewards.empty());

  game.setTicket(3);
  EXPECT_TRUE(game.SpendTicket(RewardVideoType::GoldMultiplier, 2));
  EXPECT_EQ(game.ticket(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Ticket"), 1);
  EXPECT_THAT(ticketRewards, testing::ElementsAre(RewardVideoType::GoldMultiplier));
  EXPECT_TRUE(Sent(AnalyticsType::TicketActions, "Spend", 0));

  // With no video type the ticket is still spent, but the event count stays at one.
  EXPECT_TRUE(game.SpendTicket(RewardVideoType::None, 1));
  EXPECT_EQ(game.ticket(), 0);
  EXPECT_EQ(ticketRewards.size(), 1u);
}

TEST_F(MatchResults, TheHandlerBooksTheMatchInOrderAndLogsItsEarning) {
  Gamification& game = Create();
  game.setMatchCount(4);
  Place(game, 1, 12, 640);
  platform::LogCapture capture;
  // Drops the events raised during the setup, so that index 0 below is the handler's first.
  analytics.clear();
  game.MatchResultHandler();
  EXPECT_TRUE(capture.Contains("<color=cyan>MAX MATCH EARNING : 640</color><color=magenta> MATCH EARNING : 640"
                               "</color><color=yellow> RANKING : 1</color>"));
  // Stops the test before the indexed checks could read past the end.
  ASSERT_GE(analytics.size(), 4u);
  EXPECT_EQ(analytics[0], (AnalyticsCall{AnalyticsType::MatchActions, "Complete", "Match", 4}));
  EXPECT_EQ(analytics[1], (AnalyticsCall{AnalyticsType::MatchActions, "Ranking", "Rank", 1}));
  EXPECT_EQ(analytics[2], (AnalyticsCall{AnalyticsType::MatchActions, "DidGetMedal", "Gold", 0}));
  // The event names the league just finished, 1, although the active league is already 2 when the
  // handler returns.
  EXPECT_EQ(analytics[3], (AnalyticsCall{AnalyticsType::MatchActions, "LeagueComplete", "League", 1}));
  EXPECT_EQ(game.GetMedalCount(Medal::Gold), 1);
  EXPECT_EQ(game.league(), 2);
}

}  // namespace
}  // namespace Quillon
