/*
 * Follows the player's leagues from a first launch through medals, replays and reloads. Finish()
 * sets a rank and runs the match handler, which updates the active league's record and, on a good
 * enough rank in the newest league, opens the next. The whole state lives in one JSON document in
 * the store, so several tests write that text before creating the game. Older leagues keep the
 * earning cap they were finished with.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameStateFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using Leagues = GameStateTest;

// In each inner array the first number is the difficulty, the second the start level and the last
// the best rank. The key order and spacing matter, because the text is compared exactly after a
// save.
constexpr const char* kLeagueTwoDocument =
    R"({"activeLeagueID":2,"data":[{"id":1,"data":[1,1,5,2],"maxEarning":640},{"id":2,"data":[4,3,0,0],"maxEarning":0}],"shallSwitchToNewest":false})";

// Ends a match at that rank in the active league.
void Finish(Gamification& game, int ranking) {
  // The handler reads the rank and the number of participants, so both are set before it runs.
  game.setMatchRanking(ranking);
  game.setStartParticipantsCount(12);
  game.MatchResultHandler();
}

TEST_F(Leagues, FreshProfileOpensLeagueOneAndStoresTheCompactDocument) {
  Gamification& game = Create();
  ASSERT_EQ(game.leagueManager.data.size(), 1u);
  EXPECT_EQ(game.league(), 1);
  EXPECT_EQ(game.leagueDifficultyLevel(), 1);
  // A best rank of 0 stands for no finished match yet.
  EXPECT_EQ(PlayerPrefs::GetString("PlayerLeagueData"),
            R"({"activeLeagueID":1,"data":[{"id":1,"data":[1,1,0,0],"maxEarning":0}],"shallSwitchToNewest":false})");
}

TEST_F(Leagues, AStoredDocumentReadsBackToTheSameText) {
  PlayerPrefs::SetString("PlayerLeagueData", kLeagueTwoDocument);
  Gamification& game = Create();
  EXPECT_EQ(game.league(), 2);
  EXPECT_EQ(game.leagueStartLevel(), 3);
  EXPECT_EQ(game.leagueDifficultyLevel(), 4);
  EXPECT_EQ(game.leagueManager.GetData(1)->minRank(), 2);
  // Medals are numbered from 0 for gold, so best rank 2 gives 1, silver.
  EXPECT_EQ(game.leagueManager.GetData(1)->medal(), 1);
  game.leagueManager.Save();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerLeagueData"), kLeagueTwoDocument);
}

TEST_F(Leagues, AnUnreadableDocumentOpensLeagueOneWithALogLine) {
  // The three texts fail in different ways: cut off JSON, an array where an object belongs, and a
  // league row with two numbers instead of four.
  for (const char* stored : {"{\"activeLeagueID\":2,", "[]", R"({"activeLeagueID":1,"data":[{"id":1,"data":[1,1]}]})"}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetString("PlayerLeagueData", stored);
    // The capture has to exist before the game state loads, or the warning would be missed.
    platform::LogCapture capture;
    // The document is read on creation, so later rounds need a reload to see the new text.
    Gamification& game = Gamification::Instance() ? Recreate() : Create();
    EXPECT_EQ(game.league(), 1);
    ASSERT_EQ(game.leagueManager.data.size(), 1u);
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "PlayerLeagueData"));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerLeagueData").rfind(R"({"activeLeagueID":1,)", 0), 0u);
  }
}

TEST_F(Leagues, AnActiveLeagueWithoutARecordPlaysTheNewest) {
  PlayerPrefs::SetString("PlayerLeagueData",
                         R"({"activeLeagueID":9,"data":[{"id":1,"data":[1,1,5,2],"maxEarning":640}],"shallSwitchToNewest":true})");
  Gamification& game = Create();
  EXPECT_EQ(game.league(), 1);
  EXPECT_FALSE(game.leagueManager.shallSwitchToNewest);  // starts false whatever was stored
}

TEST_F(Leagues, AMedalInTheNewestLeagueFreezesItsCapAndOpensTheNext) {
  Gamification& game = Create();
  // The best card, 4, becomes the next league's start level, and its difficulty is one more.
  game.setFormation({4, 0, 0});
  game.SaveFormation();
  Economy::maxMatchEarning = 640;
  Finish(game, 3);

  EXPECT_EQ(game.league(), 2);
  EXPECT_EQ(game.leagueManager.GetData(1)->maxEarning, 640);
  EXPECT_EQ(game.leagueManager.GetData(1)->minRank(), 3);
  EXPECT_EQ(game.leagueDifficultyLevel(), 5);  // start level + 1
  EXPECT_EQ(game.leagueStartLevel(), 4);
  EXPECT_TRUE(game.shallShowLeagueComplete());
  EXPECT_EQ(game.GetMedalCount(Medal::Bronze), 1);
  // The stored order is gold, silver, bronze, so rank 3 raises the last number.
  EXPECT_EQ(PlayerPrefs::GetString("Medals"), "0,0,1");
  EXPECT_TRUE(Sent(AnalyticsType::MatchActions, "LeagueComplete", 1));
  EXPECT_EQ(PlayerPrefs::GetInt("LeagueStartLevel"), 1);  // league 1's record, stored before the unlock
}

// In league 2 the running cap of 5000 applies; back in league 1 its frozen 640 does.
TEST_F(Leagues, ReplayingAnOlderLeagueEarnsItsFrozenCapAndOnlyAWinSendsBack) {
  PlayerPrefs::SetString("PlayerLeagueData", kLeagueTwoDocument);
  Gamification& game = Create();
  Economy::maxMatchEarning = 5000;
  EXPECT_EQ(game.maxMatchEarning(), 5000);
  game.leagueManager.SwitchLeague(1, true);
  EXPECT_TRUE(game.leagueManager.isPlayingPreviousLeague());
  EXPECT_EQ(game.maxMatchEarning(), 640);
  EXPECT_TRUE(Sent(AnalyticsType::UIActions, "SwitchLeague", 1));

  // Rank 2 earns a medal but does not send the player back, and no new league opens from an old
  // one.
  Finish(game, 2);
  EXPECT_EQ(game.league(), 1);
  EXPECT_FALSE(game.leagueManager.shallSwitchToNewest);
  EXPECT_FALSE(game.shallShowLeagueComplete());
  EXPECT_EQ(game.leagueManager.data.size(), 2u);
  EXPECT_EQ(game.leagueManager.GetData(1)->maxEarning, 640);

  Finish(game, 1);
  EXPECT_TRUE(game.leagueManager.shallSwitchToNewest);
  EXPECT_EQ(game.leagueManager.minRank(), 1);
  // The win only raises the flag. The move to league 2 happens in this call, which also clears it.
  game.leagueManager.SwitchToNewest();
  EXPECT_EQ(game.league(), 2);
  EXPECT_FALSE(game.leagueManager.shallSwitchToNewest);
}

TEST_F(Leagues, UnlockNextOnlySwitchesToALeagueAlreadyOpened) {
  Gamification& game = Create();
  game.leagueManager.Unlock(2, 3);
  game.leagueManager.Unlock(3, 4);
  game.leagueManager.SwitchLeague(2, false);
  // League 3 already has a record, so the call from league 2 switches to it and the count stays at
  // three.
  game.leagueManager.UnlockNext();
  EXPECT_EQ(game.league(), 3);
  EXPECT_EQ(game.leagueManager.data.size(), 3u);
  EXPECT_EQ(game.leagueManager.lastUnlockedID(), 3);
}

TEST_F(Leagues, BestRankKeepsTheLowestAndSurvivesARestart) {
  Gamification& game = Create();
  // With the finishing rank at 1, ranks 2 and 3 do not open a new league, so all three results
  // land in league 1's record.
  Tune(game, [](GameSettings& s) { s.leagueFinishRanking = 1; });
  for (const int rank : {4, 2, 3}) Finish(game, rank);
  EXPECT_EQ(game.leagueManager.minRank(), 2);
  EXPECT_EQ(game.league(), 1);
  EXPECT_EQ(Recreate().leagueManager.minRank(), 2);
}

TEST_F(Leagues, MatchCountRisesByOneWhateverIsGivenAndLeagueDataClamps) {
  Gamification& game = Create();
  game.setLeagueMatchCount(40);
  game.setLeagueMatchCount(0);
  // The values given, 40 and 0, are ignored: two calls make 2.
  EXPECT_EQ(game.leagueMatchCount(), 2);
  EXPECT_EQ(Recreate().leagueMatchCount(), 2);

  // The reload destroyed the object behind game, so the live one is fetched again.
  Gamification& again = *Gamification::Instance();
  const auto& table = again.gameSettings().progression().leagues;
  // An id past the end of the table uses the table's last row.
  again.leagueManager.Unlock(static_cast<int>(table.size()) + 7, 1);
  EXPECT_FLOAT_EQ(again.leagueData().areaStartRadius, table.back().areaStartRadius);
  EXPECT_FLOAT_EQ(again.leagueData().matchDuration, table.back().matchDuration);
}

TEST_F(Leagues, DifficultyIsClampedToTheCharacterLadder) {
  Gamification& game = Create();
  // A start level of 500 is cut to the top of the ladder, and -4 below is raised to 1.
  game.leagueManager.Unlock(2, 500);
  EXPECT_EQ(game.leagueDifficultyLevel(), game.gameSettings().progression().maxCharacterLevel());
  game.leagueManager.Unlock(3, -4);
  EXPECT_EQ(game.leagueDifficultyLevel(), 1);
}

TEST_F(Leagues, TheRatingPromptIsAskedInEveryTenthLeagueFromTheAuthoredOne) {
  Gamification& game = Create();
  // The first prompt is due in league 3, which takes two wins from league 1.
  Tune(game, [](GameSettings& s) { s.ratingShowFreq = 3; });
  Finish(game, 1);  // league 2 opens: not yet
  EXPECT_FALSE(Config::shallShowRatingView);
  Finish(game, 1);  // league 3 opens
  EXPECT_TRUE(Config::shallShowRatingView);

  Config::shallShowRatingView = false;
  Config::setDidShowRatingView(true);
  // Ten more wins lead from league 3 to 13, and the prompt stays off because the view is marked as
  // shown.
  for (int i = 0; i < 10; ++i) Finish(game, 1);
  EXPECT_EQ(game.league(), 13);
  EXPECT_FALSE(Config::shallShowRatingView);
}

}  // namespace
}  // namespace Quillon
