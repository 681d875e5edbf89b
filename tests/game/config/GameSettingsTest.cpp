/*
 * Checks how tuning records are chosen and read: which GameSettings record a player gets, which
 * progression and character entry are in force, and how leagues, collectibles and metadata are
 * looked up. The choices depend on static Config fields, so a test writes those fields first and
 * then calls the accessor. Hand-built records differ in one telling value, so the value read back
 * shows which entry was picked. Lookups outside a table are pinned down too: they clamp, fall back
 * to the first entry, or answer an empty value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/config/Config.h"
#include "game/config/GameSettings.h"
#include "platform/core/Log.h"

namespace Quillon {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  // Records told apart by their economy model.
  static std::vector<GameSettings> ThreeRecords() {
    std::vector<GameSettings> lib(3);
    lib[0].economy.model = EconomyModel::Default;
    lib[1].economy.model = EconomyModel::Constant;
    lib[2].economy.model = EconomyModel::Minified;
    return lib;
  }

  // Progressions told apart by their piece points.
  static GameSettings TwoProgressions() {
    GameSettings settings;
    settings.progressions.resize(2);
    settings.progressions[0].characterPiecePoint = 10;
    settings.progressions[1].characterPiecePoint = 11;
    return settings;
  }
};

// The version is looked at before the cohort. In these cases 1013 and older give the first record
// and 1014 the second, whatever the cohort; later versions give the third for exactly "MD" and the
// first for other codes.
TEST_F(GameSettingsTest, FirstInstalledVersionAndEconomyCohortPickTheRecord) {
  struct Case {
    int version;
    const char* cohort;
    EconomyModel expected;
  };
  const Case cases[] = {
      {0, "MD", EconomyModel::Default},  // before Init
      {1013, "DD", EconomyModel::Default},
      {1013, "MD", EconomyModel::Default},  // old installs ignore the cohort
      {1014, "DD", EconomyModel::Constant},
      {1014, "MD", EconomyModel::Constant},  // 1014 always plays the second record
      {1015, "MD", EconomyModel::Minified},
      {1030, "MD", EconomyModel::Minified},
      {1030, "DD", EconomyModel::Default},
      {1030, "md", EconomyModel::Default},  // cohort codes are exact
  };
  const std::vector<GameSettings> lib = ThreeRecords();
  for (const Case& c : cases) {
    Config::initialVersionNum = c.version;
    Config::economyCohort = c.cohort;
    EXPECT_EQ(SelectGameSettings(lib).economy.model, c.expected) << c.version << " " << c.cohort;
  }
}

// An index with no entry behind it falls back to entry 0: with two progressions, 2, 7 and -1 all
// read 10. The settings object is built once and stays const, so a changed answer can only come
// from reading Config again.
TEST_F(GameSettingsTest, ProgressionFollowsTheCohortIndexOnEveryAccess) {
  const GameSettings settings = TwoProgressions();
  const struct {
    int cohortIndex;
    int expectedPiecePoint;
  } cases[] = {{0, 10}, {1, 11}, {2, 10}, {7, 10}, {-1, 10}};
  for (const auto& c : cases) {
    Config::progCohortIndex = c.cohortIndex;
    EXPECT_EQ(settings.progression().characterPiecePoint, c.expectedPiecePoint) << c.cohortIndex;
  }
}

TEST_F(GameSettingsTest, CharacterSettingsFollowTheEasyChaseCohortOnEveryAccess) {
  GameSettings settings;
  settings.characterSettings.resize(2);
  settings.characterSettings[0].characterVelocity = 7;
  settings.characterSettings[1].characterVelocity = 5;
  Config::initialVersionNum = 1030;

  // Only the first cohort code differs between the two lists, so "DC" against "EC" alone moves the
  // answer from entry 0 to entry 1.
  Config::cohorts = {"DC", "PR", "HF"};
  EXPECT_EQ(settings.character().characterVelocity, 7);
  Config::cohorts = {"EC", "PR", "HF"};
  EXPECT_EQ(settings.character().characterVelocity, 5);
}

// League ids count from 1 while the table counts from 0: id 2 reads entry 1 and id 50 reads entry
// 49. Ids below 1 read entry 0, and ids above 50 read entry 49.
TEST_F(GameSettingsTest, LeagueIdsOutsideTheTableClampToItsEnds) {
  Progression progression;
  for (int i = 0; i < 50; ++i)
    progression.leagues.push_back(LeagueData{static_cast<float>(i), 0, 0, 0, 0, 0});
  const struct {
    int leagueId;
    float expectedEntry;
  } cases[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {50, 49}, {51, 49}, {1000, 49}};
  for (const auto& c : cases) {
    EXPECT_EQ(progression.GetLeague(c.leagueId).areaStartRadius, c.expectedEntry) << c.leagueId;
  }
}

// With a type listed twice, the first entry wins, so "GoldenChicken" and its 5 points never show.
// The library is built again after the cohort index changes, and then answers from the second
// progression.
TEST_F(GameSettingsTest, CollectibleLibraryKeepsTheFirstEntryOfATypeFromTheProgressionInForce) {
  GameSettings settings = TwoProgressions();
  settings.progressions[0].collectibleSet = {{CollectibleType::Chicken, "Chicken", 1},
                                             {CollectibleType::Chicken, "GoldenChicken", 5}};
  settings.progressions[1].collectibleSet = {{CollectibleType::Chicken, "BigChicken", 3}};

  settings.BuildCollectibleLib();
  EXPECT_EQ(settings.GetCollectibleTemplate(CollectibleType::Chicken), "Chicken");
  EXPECT_EQ(settings.GetCollectiblePoint(CollectibleType::Chicken), 1);

  Config::progCohortIndex = 1;
  settings.BuildCollectibleLib();
  EXPECT_EQ(settings.GetCollectibleTemplate(CollectibleType::Chicken), "BigChicken");
  EXPECT_EQ(settings.GetCollectiblePoint(CollectibleType::Chicken), 3);
}

TEST_F(GameSettingsTest, AnAbsentCollectibleTypeIsLoggedAndAnswersNothing) {
  GameSettings settings = TwoProgressions();
  settings.BuildCollectibleLib();
  // Capturing starts after the build, so the two errors counted below come from the two lookups,
  // one each.
  platform::LogCapture log;
  EXPECT_EQ(settings.GetCollectibleTemplate(CollectibleType::Chicken), "");
  EXPECT_EQ(settings.GetCollectiblePoint(CollectibleType::Chicken), 0);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 2);
}

// The repeated block is entries 35 to 49. The table here has 52 entries, which shows that the
// copies go after the whole table and that entries 50 and 51 are not repeated.
TEST_F(GameSettingsTest, ExpandAppendsTenHarderRepeatsOfTheFifteenLeaguesFromThe36th) {
  Progression progression;
  for (int i = 0; i < 52; ++i) {
    progression.leagues.push_back(LeagueData{static_cast<float>(i), 100, 0.5f, 2, 3, 0});
  }
  platform::LogCapture log;
  progression.Expand();

  ASSERT_EQ(progression.all.size(), 52u + 150u);
  EXPECT_TRUE(log.Contains("<color=yellow>EXPANDED!!!</color>"));
  for (int i = 0; i < 52; ++i) EXPECT_EQ(progression.all[static_cast<std::size_t>(i)].areaStartRadius, i);
  for (int repeat = 1; repeat <= 10; ++repeat) {
    for (int j = 0; j < 15; ++j) {
      // Repeat 2 with j = 3 is found at 52 + 15 + 3 = 70; it copies entry 38 and has difficulty
      // 0.5 + 0.02 = 0.52.
      const LeagueData& copy = progression.all[static_cast<std::size_t>(52 + 15 * (repeat - 1) + j)];
      EXPECT_EQ(copy.areaStartRadius, 35 + j);
      EXPECT_FLOAT_EQ(copy.difficulty, 0.5f + 0.01f * static_cast<float>(repeat));
    }
  }
}

TEST_F(GameSettingsTest, ExpandOnAShortTableOnlyCopiesIt) {
  Progression progression;
  // One entry short of the 50 that the repeated block needs, so this is the largest table that
  // cannot be expanded.
  progression.leagues.resize(49);
  platform::LogCapture log;
  progression.Expand();
  EXPECT_EQ(progression.all.size(), 49u);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
  EXPECT_FALSE(log.Contains("EXPANDED"));
}

TEST_F(GameSettingsTest, MetadataLookupsTakeTheFirstEntryOrNothing) {
  GameMetadata metadata;
  metadata.achievementsMeta = {{AchievementType::Bonus, "Grab", "a", "b"},
                               {AchievementType::Bonus, "Later", "c", "d"}};
  metadata.dailyRewardSprites = {{DailyRewardType::GemChest, "gems"}, {DailyRewardType::GemChest, "other"}};

  EXPECT_EQ(metadata.GetAchievementMeta(AchievementType::Bonus).title, "Grab");
  // A type with no entry gives a blank record of type None, not the first entry of the list.
  EXPECT_EQ(metadata.GetAchievementMeta(AchievementType::Eliminate).type, AchievementType::None);
  EXPECT_EQ(metadata.GetAchievementMeta(AchievementType::Eliminate).title, "");
  EXPECT_EQ(metadata.GetDailyRewardIcon(DailyRewardType::GemChest), "gems");
  EXPECT_EQ(metadata.GetDailyRewardIcon(DailyRewardType::GoldChest), "");
}

// The name is split at the dashes and the second part is taken. Further parts are dropped, and a
// missing or empty second part gives an empty name.
TEST(ProgressionData, DisplayNameIsTheSecondPartUpperCased) {
  EXPECT_EQ(ProgressionData::DisplayNameOf("Creature-Pipkin"), "PIPKIN");
  EXPECT_EQ(ProgressionData::DisplayNameOf("Creature-Pipkin-Blue"), "PIPKIN");
  EXPECT_EQ(ProgressionData::DisplayNameOf("Pipkin"), "");
  EXPECT_EQ(ProgressionData::DisplayNameOf("Creature-"), "");
}

}  // namespace
}  // namespace Quillon
