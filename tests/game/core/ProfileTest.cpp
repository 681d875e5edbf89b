/*
 * Checks how the game state loads from, and writes to, the stored preferences. Tests seed or
 * delete keys, build a Gamification with Create, then compare its values with the stored text.
 * Recreate replaces that object over the same store, which shows what survives a reload.
 * Configuration and stored values that affect loading have to be set before either call, because
 * they are read while the object is being built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/config/TuningData.h"
#include "game/core/Gamification.h"
#include "support/GameFixture.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using testing::ElementsAre;

class Profile : public testing_support::GameFixture {
 protected:
  // The scene's first two components, then the game state, as the main scene makes them.
  Gamification& Create() {
    auto& scene = Loop().scene();
    // Skipped when a manager is already there, as after Recreate; a second one would only remove
    // itself.
    if (!EventManager::Instance()) scene.CreateObject("EventManager").AddComponent<EventManager>();
    // Zero means not yet subscribed. Without the check, each Recreate would add another listener
    // and every refresh would be recorded more than once.
    if (refreshToken == 0)
      refreshToken = EventManager::uiRefreshEvent.Add([this](UIRefreshType t) { refreshes.push_back(t); });
    return scene.CreateObject("Gamification").AddComponent<Gamification>();
  }
  // A fresh game state reading the same store, as after a scene reload.
  Gamification& Recreate() {
    platform::Destroy(Gamification::Instance()->gameObject());
    // Destruction takes effect as the frame runs, so the old instance is gone before Create builds
    // its successor.
    Loop().RunFrames(1);
    return Create();
  }

  std::vector<UIRefreshType> refreshes;
  std::uint64_t refreshToken = 0;
};

TEST_F(Profile, FirstLaunchWritesItsDefaultsAtOnce) {
  Gamification& game = Create();
  // The fallback of -1 separates a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("MatchCount", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetString("Medals"), "0,0,0");
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "1,0,0");
  EXPECT_EQ(game.playerStartLevel(), 1);
  EXPECT_EQ(game.playerLevel(), 1);
  EXPECT_EQ(game.gem(), 0);
  EXPECT_EQ(game.card(), 0);
  EXPECT_EQ(game.ruby(), 0);
  EXPECT_EQ(game.ticket(), 0);
  EXPECT_FALSE(game.cardMergeCounts().has_value());
  EXPECT_FALSE(PlayerPrefs::HasKey("Environments"));
}

TEST_F(Profile, RevealedSlotsCohortStartsWithTheFullFormation) {
  // Has to be set before Create, which writes the first formation: eight slots here against three
  // by default.
  Config::slotCohort = "SU";
  Create();
  EXPECT_EQ(PlayerPrefs::GetString("Formation"), "1,0,0,0,0,0,0,0");
}

TEST_F(Profile, MatchCountWritesOnlyOnChangeWhileCurrenciesAlwaysWriteAndRefresh) {
  Gamification& game = Create();
  // With the key deleted, its return reveals a write. Setting the count to the 0 it already holds
  // must leave the key absent, whereas the same step with gems below brings the key back and
  // raises a refresh.
  PlayerPrefs::DeleteKey("MatchCount");
  game.setMatchCount(0);
  EXPECT_FALSE(PlayerPrefs::HasKey("MatchCount"));
  game.setMatchCount(3);
  EXPECT_EQ(PlayerPrefs::GetInt("MatchCount"), 3);

  PlayerPrefs::DeleteKey("Gem");
  refreshes.clear();
  game.setGem(0);
  EXPECT_EQ(PlayerPrefs::GetString("Gem"), "0");
  EXPECT_THAT(refreshes, ElementsAre(UIRefreshType::Earnings));
}

TEST_F(Profile, ValuesSurviveAReloadIn64BitsAndListsKeepTheirShape) {
  Gamification& game = Create();
  // 5,000,000,000 is above 2,147,483,647, the largest 32-bit signed value, so a narrower type
  // anywhere on the way would change it.
  game.setGem(5'000'000'000LL);
  game.SetMedalCount(Medal::Silver, 4);
  game.setCardDeck({3, 7, 5});
  game.SaveCardDeck();
  // The deck is stored from highest to lowest, so 3, 7, 5 becomes "7,5,3".
  EXPECT_EQ(PlayerPrefs::GetString("CardDeck"), "7,5,3");
  // Written behind the back of the live object, so that only the recreated one reads it.
  PlayerPrefs::SetString("Environments", "");

  Gamification& again = Recreate();
  EXPECT_EQ(again.gem(), 5'000'000'000LL);
  EXPECT_EQ(again.GetMedalCount(Medal::Silver), 4);
  EXPECT_TRUE(again.environments().empty());  // an empty text is an empty list, not [0]
}

TEST_F(Profile, UnreadableStoredValuesTakeTheirDefaultsWithALogLine) {
  // One bad item spoils the whole list: the readable 1 and 3 are dropped too, and all three medals
  // fall back to 0. The gem text fails on its trailing letters, the formation on its empty middle
  // item.
  PlayerPrefs::SetString("Medals", "1,x,3");
  PlayerPrefs::SetString("Gem", "12ab");
  PlayerPrefs::SetString("Formation", "2,,1");
  platform::LogCapture capture;
  Gamification& game = Create();
  EXPECT_THAT(game.medals(), ElementsAre(0, 0, 0));
  EXPECT_EQ(game.gem(), 0);
  EXPECT_THAT(game.formation(), ElementsAre(1, 0, 0));
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "\"Medals\""));
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "\"Gem\""));
}

TEST_F(Profile, DailyRewardKeysExistOnlyWhereDailyRewardsAreEnabled) {
  Config::initialVersionNum = 1007;
  Create();
  EXPECT_FALSE(PlayerPrefs::HasKey("DailyRewards"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CardDeck"));

  Config::initialVersionNum = 1030;
  // Stored out of order on purpose: loading sorts the deck as well, giving 7, 5, 3.
  PlayerPrefs::SetString("CardDeck", "3,7,5");
  Gamification& game = Recreate();
  const std::size_t days = game.gameSettings().metadata.rewards.size();
  ASSERT_GT(days, 0u);
  // The list gets one zero per authored reward, so its length follows the metadata.
  EXPECT_EQ(game.dailyRewardStats(), std::vector<int>(days, 0));
  EXPECT_EQ(PlayerPrefs::GetString("DailyRewards"), Utilities::JoinInts(std::vector<int>(days, 0)));
  EXPECT_THAT(game.cardDeck(), ElementsAre(7, 5, 3));
}

TEST_F(Profile, InterstitialFrequencyIsTheStoredOneUnderTheAuthoredCeiling) {
  Config::initialVersionNum = 1030;
  struct Case {
    float stored;  // < 0: no key
    bool expectAuthored;
  };
  // A missing key and a stored 0 both give the authored value. 1.0 is kept because it lies under
  // the ceiling, and 1e6 is cut down to it.
  for (const Case c : {Case{-1, true}, Case{0, true}, Case{1.0f, false}, Case{1e6f, true}}) {
    SCOPED_TRACE(c.stored);
    if (c.stored >= 0) {
      PlayerPrefs::SetFloat("InterstitialFreq", c.stored);
    } else {
      PlayerPrefs::DeleteKey("InterstitialFreq");
    }
    Gamification& game = Gamification::Instance() ? Recreate() : Create();
    const float authored = game.gameSettings().interstitialFreq;
    EXPECT_FLOAT_EQ(Config::interstitialFreq, c.expectAuthored ? authored : c.stored);
  }
}

TEST_F(Profile, NicknamesAreSplitAndShuffledFromTheAuthoredList) {
  Gamification& game = Create();
  const auto& authored = TuningData::Current().nicknames;
  ASSERT_GE(authored.size(), 300u);
  std::vector<std::string> sortedList = game.nickNameList(), sortedAuthored = authored;
  // Sorting copies of both lists shows that they hold the same names, repeats included. The
  // unsorted comparison at the end then shows that the order changed; with at least 300 names, a
  // shuffle that lands on the authored order is vanishingly unlikely.
  std::sort(sortedList.begin(), sortedList.end());
  std::sort(sortedAuthored.begin(), sortedAuthored.end());
  EXPECT_EQ(sortedList, sortedAuthored);
  EXPECT_NE(game.nickNameList(), authored);
}

}  // namespace
}  // namespace Quillon
