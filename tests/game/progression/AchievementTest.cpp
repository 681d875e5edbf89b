/*
 * Checks the missions of the game state: their targets and awards, the stored document, the
 * logging of progress and the claims. The tables are tested on plain Achievement values, the rest
 * through a Gamification whose achievementManager reads the AchivementData preference when it is
 * created. Progress enters by Log, a mission whose levelCount reaches its target can be claimed,
 * and a claim raises the level. Recreate starts the game again on the same store, which shows what
 * was really saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "GameStateFixture.h"
#include "game/config/Config.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using T = AchievementType;

// Compared as text with the stored preference, so the order of the keys, the order of the missions
// and the missing spaces all count. count is the running total, levelCount the progress within the
// current level.
constexpr const char* kFreshDocument =
    R"({"achievements":[{"type":1,"level":1,"count":0,"levelCount":0},{"type":2,"level":1,"count":0,"levelCount":0},)"
    R"({"type":3,"level":1,"count":0,"levelCount":0},{"type":4,"level":1,"count":0,"levelCount":0},)"
    R"({"type":5,"level":1,"count":0,"levelCount":0},{"type":6,"level":1,"count":0,"levelCount":0},)"
    R"({"type":7,"level":1,"count":0,"levelCount":0}]})";

class Achievements : public GameStateTest {
 protected:
  // The version is set after the base class's SetUp, so that cannot overwrite it, and before a
  // test calls Create. With 1008 the missions exist; with 1007 they do not.
  void SetUp() override {
    GameStateTest::SetUp();
    Config::initialVersionNum = 1008;
  }
  // Each match adds 1, because a true bool counts as one. The event's value is not compared.
  int Count(AnalyticsType type, const std::string& action, const std::string& label) const {
    int n = 0;
    for (const auto& [t, a, l, v] : analytics) n += t == type && a == action && l == label;
    return n;
  }
  // Dereferences without a check, so the mission must exist. The reference shows later changes to
  // that mission but must not be kept over a Recreate.
  static const Achievement& Mission(const Gamification& game, AchievementType type) {
    return *game.achievementManager.Get(type);
  }
};

TEST(AchievementTables, TargetsOfTheFirstSixLevels) {
  struct Case {
    AchievementType type;
    int targets[6];
  };
  // Most rows rise by a fixed step: Collection is 10 + 10 × level, so level 3 gives 40, and
  // Eliminate is 4 + 4 × level, so level 3 gives 16. CompleteLeague starts at 1, then goes to 5
  // and doubles: 5, 10, 20, 40, 80.
  const Case cases[] = {
      {T::Collection, {20, 30, 40, 50, 60, 70}},  {T::Eliminate, {8, 12, 16, 20, 24, 28}},
      {T::MatchUpgrade, {10, 15, 20, 25, 30, 35}}, {T::Bonus, {2, 4, 6, 8, 10, 12}},
      {T::MatchCount, {4, 6, 8, 10, 12, 14}},      {T::CompleteLeague, {1, 5, 10, 20, 40, 80}},
      {T::UpgradeCharacter, {1, 2, 3, 4, 5, 6}},   {T::None, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    for (int level = 1; level <= 6; ++level)
      EXPECT_EQ(Target(Achievement{c.type, level, 0, 0}), c.targets[level - 1])
          << AchievementTypeName(c.type) << " level " << level;
}

TEST(AchievementTables, AwardsOfTheFirstTenLevels) {
  struct Case {
    AchievementType type;
    Currency currency;
    std::int64_t amounts[10];
  };
  // Card awards go from 1 to 2 at level 6. CompleteLeague multiplies by five: 8 × 5 = 40 at level
  // 2, and 8 × 5^9 = 15625000 at level 10.
  const Case cases[] = {
      {T::Collection, Currency::Card, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
      {T::Eliminate, Currency::Card, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
      {T::MatchCount, Currency::Card, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
      {T::MatchUpgrade, Currency::Gem, {10, 20, 50, 100, 150, 250, 350, 500, 650, 800}},
      {T::Bonus, Currency::Gem, {4, 8, 12, 16, 40, 50, 60, 70, 80, 160}},
      {T::CompleteLeague, Currency::Gem, {8, 40, 200, 1000, 5000, 25000, 125000, 625000, 3125000, 15625000}},
      {T::UpgradeCharacter, Currency::Gem, {20, 40, 60, 80, 120, 180, 280, 440, 700, 1100}},
      {T::None, Currency::None, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AwardType(Achievement{c.type, 1, 0, 0}), c.currency) << AchievementTypeName(c.type);
    for (int level = 1; level <= 10; ++level)
      EXPECT_EQ(AwardAmount(Achievement{c.type, level, 0, 0}), c.amounts[level - 1])
          << AchievementTypeName(c.type) << " level " << level;
  }
  // Past the table: 1000 and more round down to the hundred; the float power of 1.6 is
  // rounded once (level 20: 12089.26 → 12090 → 6045 → 120900).
  EXPECT_EQ(AwardAmount(Achievement{T::MatchUpgrade, 11, 0, 0}), 1000);
  EXPECT_EQ(AwardAmount(Achievement{T::MatchUpgrade, 12, 0, 0}), 1200);
  EXPECT_EQ(AwardAmount(Achievement{T::UpgradeCharacter, 20, 0, 0}), 120900);
}

TEST(AchievementTables, LevelsOfADamagedProfileStopAtTheLimitInsteadOfWrapping) {
  // With the largest int as level, a formula like 10 + 10 × level does not fit an int. A wrapped
  // result could turn negative, which the checks for more than 0 would catch.
  const int huge = std::numeric_limits<int>::max();
  for (AchievementType type : {T::Collection, T::Eliminate, T::MatchUpgrade, T::Bonus, T::MatchCount, T::CompleteLeague,
                               T::UpgradeCharacter}) {
    const Achievement mission{type, huge, 0, huge};
    EXPECT_GT(Target(mission), 0) << AchievementTypeName(type);
    EXPECT_GT(AwardAmount(mission), 0) << AchievementTypeName(type);
  }
  // 8 × 5^39 is far beyond the 64-bit range, so the award must stop at the largest value.
  EXPECT_EQ(AwardAmount(Achievement{T::CompleteLeague, 40, 0, 0}), std::numeric_limits<std::int64_t>::max());
}

TEST_F(Achievements, AFreshProfileStoresSevenMissionsAtLevelOne) {
  Gamification& game = Create();
  EXPECT_EQ(game.achievementManager.achievements.size(), 7u);
  // The test never calls Save, so creating the game must itself store the new document.
  EXPECT_EQ(PlayerPrefs::GetString("AchivementData"), kFreshDocument);
  // Null means that no mission has reached its target.
  EXPECT_EQ(game.achievementManager.GetSingleCompleted(), nullptr);
  EXPECT_FALSE(game.achievementManager.hasClaimable());
}

TEST_F(Achievements, BeforeTheVersionThatBroughtThemNothingIsCreatedOrLogged) {
  // Replaces the value from SetUp, and must do so before Create.
  Config::initialVersionNum = 1007;
  Gamification& game = Create();
  game.setMatchRanking(1);
  game.setStartParticipantsCount(12);
  // A first place among twelve would otherwise log missions, so this shows that the handler copes
  // with an empty list and writes no key.
  game.MatchResultHandler();
  EXPECT_TRUE(game.achievementManager.achievements.empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("AchivementData"));
}

TEST_F(Achievements, AStoredDocumentReadsBackAndAnUnreadableOneStartsAgain) {
  // Bonus at level 2 has a target of 4 and stands at 7, so it can be claimed. Collection at level
  // 3 needs 40 and has 1; its total of 61 does not help. Hence Bonus is the completed mission
  // found below.
  const std::string stored =
      R"({"achievements":[{"type":1,"level":3,"count":61,"levelCount":1},{"type":2,"level":1,"count":0,"levelCount":0},)"
      R"({"type":3,"level":1,"count":0,"levelCount":0},{"type":4,"level":2,"count":9,"levelCount":7},)"
      R"({"type":5,"level":1,"count":0,"levelCount":0},{"type":6,"level":1,"count":0,"levelCount":0},)"
      R"({"type":7,"level":1,"count":0,"levelCount":0}]})";
  PlayerPrefs::SetString("AchivementData", stored);
  Gamification& game = Create();
  EXPECT_EQ(Mission(game, T::Collection).level, 3);
  EXPECT_EQ(Mission(game, T::Bonus).levelCount, 7);
  EXPECT_EQ(game.achievementManager.GetSingleCompleted()->type, T::Bonus);
  // Saving unchanged missions has to give the same text back, character for character.
  game.achievementManager.Save();
  EXPECT_EQ(PlayerPrefs::GetString("AchivementData"), stored);

  // The five cases are a document cut short, a list at the top, a type outside 1 to 7, a level
  // below 1 and a negative count. One bad entry is enough for the whole document to be replaced by
  // a fresh one.
  for (const char* damaged : {"{\"achievements\":[", "[]", R"({"achievements":[{"type":9,"level":1,"count":0,"levelCount":0}]})",
                              R"({"achievements":[{"type":1,"level":0,"count":0,"levelCount":0}]})",
                              R"({"achievements":[{"type":1,"level":1,"count":-4,"levelCount":0}]})"}) {
    SCOPED_TRACE(damaged);
    PlayerPrefs::SetString("AchivementData", damaged);
    // The capture has to exist before Recreate, because the warning comes while the document is
    // read.
    platform::LogCapture capture;
    Gamification& again = Recreate();
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "AchivementData"));
    EXPECT_EQ(PlayerPrefs::GetString("AchivementData"), kFreshDocument);
    EXPECT_EQ(again.achievementManager.achievements.size(), 7u);
  }
}

TEST_F(Achievements, AMissionMissingFromTheDocumentStartsAtLevelOne) {
  // Valid but incomplete, which is not treated as damage: the stored mission keeps its values and
  // the other six are added.
  PlayerPrefs::SetString("AchivementData", R"({"achievements":[{"type":2,"level":4,"count":50,"levelCount":3}]})");
  Gamification& game = Create();
  ASSERT_EQ(game.achievementManager.achievements.size(), 7u);
  EXPECT_EQ(Mission(game, T::Eliminate).level, 4);
  EXPECT_EQ(Mission(game, T::Collection).level, 1);
  // Index 6 holds type 7, so the added missions end up in the order of their types.
  EXPECT_EQ(game.achievementManager.achievements[6].type, T::UpgradeCharacter);
}

TEST_F(Achievements, ALogReportsCompletionOnEveryLogWhileTheMissionStaysClaimable) {
  Gamification& game = Create();
  AchievementManager& missions = game.achievementManager;
  // 19 is one short of the target of 20, so nothing is reported yet.
  missions.Log(T::Collection, 19, false);
  EXPECT_EQ(Count(AnalyticsType::Achievement, "Completed", "Collection"), 0);
  // Emptied here, so a refresh found below must come from the logs that follow.
  refreshes.clear();
  missions.Log(T::Collection, 6, false);
  missions.Log(T::Collection, 1, false);
  // The totals are 25 and then 26, both at or over 20, and each log reports again because nothing
  // has been claimed.
  EXPECT_EQ(Count(AnalyticsType::Achievement, "Completed", "Collection"), 2);
  EXPECT_THAT(refreshes, testing::Contains(UIRefreshType::Achievements));
  EXPECT_EQ(Mission(game, T::Collection).count, 26);
  // 26 of 20 is capped at 1.
  EXPECT_FLOAT_EQ(Mission(game, T::Collection).progress(), 1.0f);
  EXPECT_EQ(missions.claimableCount(), 1);
  // Not saved: the next start has lost the logs.
  EXPECT_EQ(PlayerPrefs::GetString("AchivementData"), kFreshDocument);
  // Saving one log writes the whole document, so the unsaved Collection logs go into the store
  // with it; the restart below therefore reads 26.
  missions.Log(T::Bonus, 1, true);
  EXPECT_FLOAT_EQ(Mission(game, T::Bonus).progress(), 0.5f);
  EXPECT_EQ(Mission(Recreate(), T::Collection).levelCount, 26);

  // A manager without that mission takes the log without effect.
  AchievementManager empty;
  empty.Log(T::Collection, 5, true);
  EXPECT_TRUE(empty.achievements.empty());
}

TEST_F(Achievements, AMatchLogsItsStatisticsAndAMedalCompletesALeague) {
  Gamification& game = Create();
  MatchStat stats;
  stats.collectibleCount = 25;
  stats.eliminateCount = 3;
  stats.upgradeCount = 4;
  stats.bonusCount = 2;
  // Second place counts as a medal here and seventh, further down, does not.
  stats.ranking = 2;
  game.setMatchStats(stats);
  game.setStartParticipantsCount(12);
  game.MatchResultHandler();

  // Stored with the match: a new launch reads every log.
  Gamification& next = Recreate();
  EXPECT_EQ(Mission(next, T::Collection).levelCount, 25);
  EXPECT_EQ(Mission(next, T::Eliminate).levelCount, 3);
  EXPECT_EQ(Mission(next, T::MatchUpgrade).levelCount, 4);
  EXPECT_EQ(Mission(next, T::Bonus).levelCount, 2);
  EXPECT_EQ(Mission(next, T::MatchCount).levelCount, 1);
  EXPECT_EQ(Mission(next, T::CompleteLeague).levelCount, 1);
  // At level 1 the target is a single league, so this one medal is enough.
  EXPECT_TRUE(Mission(next, T::CompleteLeague).canClaim());  // one completion at level 1

  // Without a medal no league is completed.
  stats.ranking = 7;
  next.setMatchStats(stats);
  // The same statistics with a rank outside the medals: the match is counted again, the league is
  // not.
  next.MatchResultHandler();
  EXPECT_EQ(Mission(next, T::CompleteLeague).levelCount, 1);
  EXPECT_EQ(Mission(next, T::MatchCount).levelCount, 2);
}

TEST_F(Achievements, EachRaiseOfTheStartLevelIsOneUpgradeStep) {
  Gamification& game = Create();
  // One save logs two steps here, so a save can add more than one. The second save finds no card
  // above the start level and adds nothing.
  game.setFormation({3, 4, 0});
  game.SaveFormation();
  EXPECT_EQ(Mission(game, T::UpgradeCharacter).levelCount, 2);
  game.SaveFormation();  // nothing rose
  EXPECT_EQ(Mission(Recreate(), T::UpgradeCharacter).levelCount, 2);
}

TEST_F(Achievements, AClaimPaysOnceDropsTheSurplusAndRaisesTheLevelInOneStore) {
  Gamification& game = Create();
  // Five more than the target of 20. The claim sets levelCount to 0 instead of carrying the 5
  // over, while count keeps all 25.
  game.achievementManager.Log(T::Collection, 25, true);
  const std::size_t deckBefore = game.cardDeck().size();
  std::vector<std::pair<Currency, std::int64_t>> paid;
  // Only records the payment, so the card found in the deck below was put there by
  // ClaimAchievement itself.
  const auto pay = [&paid](Currency currency, std::int64_t amount) { paid.emplace_back(currency, amount); };

  ASSERT_TRUE(game.ClaimAchievement(T::Collection, 1, pay));
  EXPECT_EQ(paid, (std::vector<std::pair<Currency, std::int64_t>>{{Currency::Card, 1}}));
  ASSERT_EQ(game.cardDeck().size(), deckBefore + 1);
  // The award goes to the front of the deck, at the level that a bought card has.
  EXPECT_EQ(game.cardDeck().front(), game.purchaseCardLevel());
  const Achievement& claimed = Mission(game, T::Collection);
  EXPECT_EQ(claimed.level, 2);
  EXPECT_EQ(claimed.levelCount, 0);
  EXPECT_EQ(claimed.count, 25);
  EXPECT_EQ(Count(AnalyticsType::Achievement, "Claim", "Collection"), 1);
  EXPECT_TRUE(Sent(AnalyticsType::Achievement, "Claim", 1));  // the level claimed

  // Claimed once only; a new launch has the card and the level.
  EXPECT_FALSE(game.ClaimAchievement(T::Collection, 1, pay));
  // The refused claim must not call pay either: at level 2 the mission stands at 0 of 30.
  EXPECT_EQ(paid.size(), 1u);
  Gamification& next = Recreate();
  EXPECT_EQ(next.cardDeck().size(), deckBefore + 1);
  EXPECT_EQ(Mission(next, T::Collection).level, 2);
}

TEST_F(Achievements, ADoubledClaimPaysTwice) {
  struct Case {
    AchievementType type;
    int level;
    Currency currency;
    std::int64_t doubled;
  };
  // Twice the table's awards: Bonus at level 5 pays 40 × 2 = 80 gems, Eliminate at level 6 pays 2
  // × 2 = 4 cards, and CompleteLeague at level 2 pays 40 × 2 = 80 gems.
  const Case cases[] = {{T::Bonus, 5, Currency::Gem, 80}, {T::Eliminate, 6, Currency::Card, 4},
                        {T::CompleteLeague, 2, Currency::Gem, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(AchievementTypeName(c.type));
    // The first case creates the game and the later ones restart it on the same store. Earlier
    // awards therefore remain, which is why the deck is measured before each claim.
    Gamification& game = Gamification::Instance() ? Recreate() : Create();
    Achievement& mission = *game.achievementManager.Get(c.type);
    // The level is set before Target is asked, so the log brings exactly what that level needs: 10
    // for Bonus, 28 for Eliminate and 5 for CompleteLeague.
    mission.level = c.level;
    game.achievementManager.Log(c.type, Target(mission), true);
    const std::size_t deckBefore = game.cardDeck().size();
    std::int64_t paid = 0;
    ASSERT_TRUE(game.ClaimAchievement(c.type, 2, [&](Currency currency, std::int64_t amount) {
      EXPECT_EQ(currency, c.currency);
      paid = amount;
    }));
    EXPECT_EQ(paid, c.doubled);
    // Only card awards may lengthen the deck; a gem award leaves it as it was.
    EXPECT_EQ(game.cardDeck().size() - deckBefore, c.currency == Currency::Card ? static_cast<std::size_t>(c.doubled) : 0u);
  }
}

}  // namespace
}  // namespace Quillon
