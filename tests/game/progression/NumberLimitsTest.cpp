// Stored and authored numbers at their type's limits: counting on from them stops there
// instead of wrapping, and a stored number beyond its type is not taken at all.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "GameStateFixture.h"
#include "game/core/Engine.h"
#include "game/scene/MainScene.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using NumberLimits = GameStateTest;

// Both arguments are pasted in as raw JSON text and not as integers, so a caller can write numbers
// that no int could hold. The record becomes the single entry of the data list.
std::string LeagueDocument(const std::string& active, const std::string& record) {
  return R"({"activeLeagueID":)" + active + R"(,"data":[)" + record + R"(],"shallSwitchToNewest":false})";
}

// The third number of the record's data is the league's match count. It and the overall count
// start at INT_MAX, so counting the started match must leave both where they are.
TEST_F(NumberLimits, CountersAtTheirLimitStayThereWhenAMatchStarts) {
  // Stored before the scene loads, so that the game starts from these values.
  PlayerPrefs::SetInt("MatchCount", INT_MAX);
  PlayerPrefs::SetString("PlayerLeagueData",
                         LeagueDocument("1", R"({"id":1,"data":[1,1,2147483647,0],"maxEarning":0})"));
  RegisterMainScene();
  Loop().LoadScene(kMainSceneName);
  Loop().RunFrames(1);
  Config::matchTutorialActive = false;
  EventManager::Instance()->SendEvent(GameEventType::ShallStartMatch);
  Gamification& game = *Gamification::Instance();
  EXPECT_EQ(game.matchCount(), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("MatchCount"), INT_MAX);
  EXPECT_EQ(game.leagueMatchCount(), INT_MAX);
}

// Rank 1 lies within a finish ranking of 3, so this result asks for the league after INT_MAX and
// for one gold medal more than INT_MAX.
TEST_F(NumberLimits, TheLastPossibleLeagueAndAMedalCountAtItsLimitStay) {
  PlayerPrefs::SetString("PlayerLeagueData",
                         LeagueDocument("2147483647", R"({"id":2147483647,"data":[2147483647,1,0,0],"maxEarning":0})"));
  Utilities::SerializeAndSaveInt("Medals", {INT_MAX, 0, 0});
  Gamification& game = Create();
  Tune(game, [](GameSettings& s) { s.leagueFinishRanking = 3; });
  game.setMatchRanking(1);
  game.setStartParticipantsCount(12);
  game.MatchResultHandler();
  EXPECT_EQ(game.league(), INT_MAX);
  EXPECT_EQ(game.GetMedalCount(Medal::Gold), INT_MAX);
}

// Cut to 32 bits, 4294967298 (2^32 + 2) would read as league 2, 4294967297 as 1 and -4294967296 as
// 0. The last document's 2^64 - 1 would read as -1 in a signed 64-bit number. The second and third
// would thus wrap to just the values expected below, so there the warning alone shows that the
// document was refused.
TEST_F(NumberLimits, AStoredLeagueNumberBeyondItsTypeIsNotTakenWrapped) {
  for (const std::string& document :
       {LeagueDocument("4294967298", R"({"id":1,"data":[1,1,0,0],"maxEarning":0})"),
        LeagueDocument("1", R"({"id":4294967297,"data":[1,1,0,0],"maxEarning":0})"),
        LeagueDocument("1", R"({"id":1,"data":[1,1,-4294967296,0],"maxEarning":0})"),
        LeagueDocument("1", R"({"id":1,"data":[1,1,0,0],"maxEarning":18446744073709551615})")}) {
    SCOPED_TRACE(document);
    PlayerPrefs::SetString("PlayerLeagueData", document);
    // The capture has to exist before the game is built, because the document is read and the
    // warning logged during that step.
    platform::LogCapture log;
    Gamification& game = Gamification::Instance() ? Recreate() : Create();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "PlayerLeagueData"));
    EXPECT_EQ(game.league(), 1);
    EXPECT_EQ(game.leagueMatchCount(), 0);
    EXPECT_EQ(game.leagueManager.maxEarning(), 0);
  }
}

// Ranges of INT_MAX combined with a level at either end would overflow plain int arithmetic, yet
// the drawn levels must stay between 1 and the highest character level.
TEST_F(NumberLimits, DifficultyAtEitherLimitDrawsOpponentsOnTheLadder) {
  Gamification& game = Create();
  Tune(game, [](GameSettings& s) {
    for (Progression& progression : s.progressions)
      for (LeagueData& league : progression.leagues) league.strongerRange = league.weakRange = INT_MAX;
  });
  // Twenty names give the pool opponents to draw for.
  game.setParticipants(std::vector<std::string>(20, "Opponent"));
  for (const int level : {INT_MAX, INT_MIN}) {
    game.leagueManager.activeData()->setDifficultyLevel(level);
    for (const int drawn : game.GetEnemyLevelPool()) {
      EXPECT_GE(drawn, 1);
      EXPECT_LE(drawn, game.maxCharacterLevel());
    }
  }
}

TEST_F(NumberLimits, CollectingAHugeAuthoredPointNeitherWrapsTheCollectionNorTheMatchTotal) {
  Gamification& game = Create();
  // One point short of the target, so adding INT_MAX would overflow if the sum were taken in int.
  game.setCurrentCollection(game.playerTargetPoint() - 1);
  const int level = game.playerLevel();
  game.DidCollect(INT_MAX, glm::vec3(0.0f));
  // One collection raises the level by one at most here, and the surplus is dropped: the
  // collection restarts at 0.
  EXPECT_EQ(game.playerLevel(), level + 1);
  EXPECT_EQ(game.currentCollection(), 0);
  game.DidCollect(INT_MAX, glm::vec3(0.0f));
  EXPECT_EQ(game.matchStats().collectiblePoints, INT_MAX);
}

TEST_F(NumberLimits, GoldAndGemEarningsStopAtTheirLimit) {
  Gamification& game = Create();
  Economy::setGold(INT64_MAX - 5);
  game.AddGold(100);
  EXPECT_EQ(Economy::gold(), INT64_MAX);

  Tune(game, [](GameSettings& s) {
    s.economy.maxEliminateGemEarning = INT_MAX;
    s.economy.prevLeagueMaxEliminateGemEarning = INT_MAX;
    s.gemEarningMultipliers = {INT_MAX, INT_MAX};
  });
  game.setPlayerStartLevel(30);  // 2^27 + 2 gems for each elimination
  // The sixteenth elimination already passes the limit: 16 x 134217730 is 2147483680, against
  // 2147483647. The rest must leave the total there, and the multiplied total must hold as well.
  for (int i = 0; i < 40; ++i) game.CountElimination();
  EXPECT_EQ(game.matchGemEarning(), INT_MAX);
  EXPECT_EQ(game.multipliedMatchGemEarning(), INT_MAX);
}

}  // namespace
}  // namespace Quillon
