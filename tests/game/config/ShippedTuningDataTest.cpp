/*
 * Checks the shipped tuning data against the rules the game needs it to meet, mostly as relations
 * between fields, so values can be retuned while the relations hold. The data is loaded once for
 * the suite, and the tests only read it through data(). Many checks run over each settings record
 * and each of its progressions, since a player may get any of those combinations. Some work out a
 * game rule again here, such as the participant count, the first card price or the match length;
 * if such a rule changes in the game, its copy here has to change with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "game/config/TuningData.h"
#include "game/core/GameIdentity.h"
#include "platform/core/Log.h"

namespace Quillon {
namespace {

// The data folder the game ships, read through the real loader once for the suite.
class ShippedTuningData : public ::testing::Test {
 protected:
  // The capture has to be alive while the files load, and the warning count is copied out because
  // the capture ends with this function. GoogleTest runs this before the suite's first test.
  static void SetUpTestSuite() {
    platform::LogCapture log;
    data_ = new TuningData(TuningData::Load(GameIdentity().builtInDataDir));
    warnings_ = log.Count(platform::LogLevel::Warning);
  }
  static void TearDownTestSuite() {
    delete data_;
    data_ = nullptr;
  }

  // Valid only between suite set-up and tear-down; the pointer is null outside them.
  static const TuningData& data() { return *data_; }

  // The match rules' participant count for an arena, with the settings' bounds.
  static int ParticipantCount(const GameSettings& settings, float startRadius) {
    // The radius is first rounded up to a multiple of 3, and the count comes out as a multiple of
    // 4 before the bounds apply. For a radius of 40, r is 42, a is about 5.89 and rounds to 6,
    // which gives 24 participants.
    const float r = std::ceil(startRadius / 3) * 3;
    const float a = r * r * 3.1415927f / 72.3823f / 3.25f * 0.25f;
    const int n = static_cast<int>(std::nearbyint(a)) * 4;
    return std::max(settings.minParticipantCount, std::min(n, settings.maxParticipantCount));
  }

 private:
  static inline TuningData* data_ = nullptr;
  static inline int warnings_ = 0;

 protected:
  static int warnings() { return warnings_; }
};

TEST_F(ShippedTuningData, LoadsWithoutWarnings) {
  EXPECT_EQ(warnings(), 0) << "a shipped file holds a field the loader does not know";
}

TEST_F(ShippedTuningData, EachEconomyModelHasItsRecord) {
  // An assertion that stops the test, since the lines below index the records. Each model is tied
  // to a fixed position, not just to being present.
  ASSERT_EQ(data().gameSettingsLib.size(), 3u);
  EXPECT_EQ(data().gameSettingsLib[0].economy.model, EconomyModel::Default);
  EXPECT_EQ(data().gameSettingsLib[1].economy.model, EconomyModel::Constant);
  EXPECT_EQ(data().gameSettingsLib[2].economy.model, EconomyModel::Minified);
}

// Four tutorial awards must cover the first purchase, or the guided player could not buy the card.
// Each economy model prices that purchase in its own way, so the price is worked out per model.
TEST_F(ShippedTuningData, TheGuidedMatchPaysForTheFirstCard) {
  for (const GameSettings& settings : data().gameSettingsLib) {
    const EconomySettings& economy = settings.economy;
    std::int64_t firstPrice = economy.baseCost;  // Default: the base cost at one purchase
    if (economy.model == EconomyModel::Constant) firstPrice = 50 * 2;  // start level 1
    if (economy.model == EconomyModel::Minified) {
      // Rounds to the nearest ten: a product of 107 becomes 10.7, then 11, then 110.
      firstPrice = static_cast<std::int64_t>(std::nearbyint(economy.incFactor * economy.baseCost / 10)) * 10;
    }
    EXPECT_GE(4 * economy.tutorialStepGoldAward, firstPrice) << static_cast<int>(economy.model);
  }
}

// Points must stay below 1000 so that a higher level always outranks a lower one: level 3 with 999
// points ranks at 3999, just under level 4 with none at 4000.
TEST_F(ShippedTuningData, CreatureLaddersGrowAndNameThirtyDistinctCreatures) {
  for (const GameSettings& settings : data().gameSettingsLib) {
    ASSERT_EQ(settings.collectibleLib.count(CollectibleType::Chicken), 1u);
    for (const Progression& progression : settings.progressions) {
      ASSERT_EQ(progression.maxCharacterLevel(), 30);
      std::set<std::string> names;
      for (std::size_t i = 0; i < progression.data.size(); ++i) {
        const ProgressionData& level = progression.data[i];
        // Finding the prefix at position 0 means that the name starts with it.
        EXPECT_EQ(level.templateName.rfind("Creature-", 0), 0u) << level.templateName;
        // The search starts after the nine characters of the prefix. The display name uses only
        // the second part, so anything behind another dash would be lost and two creatures could
        // end up with the same name.
        EXPECT_EQ(level.templateName.find('-', 9), std::string::npos) << level.templateName;
        names.insert(ProgressionData::DisplayNameOf(level.templateName));
        if (i > 0) {
          EXPECT_GT(level.targetPoint, progression.data[i - 1].targetPoint) << "level " << i + 1;
        }
        // Points are ranked as level * 1000 + points, so a level must hold fewer.
        EXPECT_LT(level.targetPoint, 1000);
      }
      // The set drops duplicates, so 30 names from 30 levels means that no two creatures share
      // one.
      EXPECT_EQ(names.size(), 30u);
    }
  }
}

TEST_F(ShippedTuningData, EveryLeagueIsAPlayableMatchOfOneAndAHalfToTwoAndAHalfMinutes) {
  const ArenaBounds& bounds = data().arenaBounds;
  for (const GameSettings& settings : data().gameSettingsLib) {
    for (const Progression& progression : settings.progressions) {
      // Expanding a progression repeats entries 35 to 49, so a shorter table could not be
      // expanded.
      ASSERT_GE(progression.leagues.size(), 50u);
      for (std::size_t i = 0; i < progression.leagues.size(); ++i) {
        const LeagueData& league = progression.leagues[i];
        SCOPED_TRACE("league " + std::to_string(i + 1));
        const int participants = ParticipantCount(settings, league.areaStartRadius);
        // For example, a rate of 0.3 with 24 participants gives 7.2, rounded to 7 fake ones, which
        // leaves 17 real.
        const int fake =
            static_cast<int>(std::nearbyint(settings.fakeEnemyRate * static_cast<float>(participants)));
        // The last waiting participant never enters, so at least two must be real.
        EXPECT_GE(participants - fake, 2);
        EXPECT_GE(fake, 1);
        // The ring reaches the death-match radius, then the death match runs its length.
        const float toDeathMatch = (league.areaStartRadius - settings.deathMatchRadius) /
                                   (league.areaStartRadius - settings.areaMinRadius) * league.matchDuration;
        // The ring is taken to shrink evenly from the start radius to the minimum over the match
        // duration. Going from 50 towards 10 in 80 seconds, it reaches a death-match radius of 20
        // after 30/40 of the time, or 60 seconds; a 40 second death match makes 100.
        const float longest = toDeathMatch + static_cast<float>(settings.deathMatchDuration);
        EXPECT_GE(longest, 90.f);
        EXPECT_LE(longest, 150.f);
        // The game state clamps the radius; authored radii should not need it.
        EXPECT_GE(league.areaStartRadius, bounds.minRadius);
        EXPECT_LE(league.areaStartRadius, bounds.maxRadius);
        EXPECT_LE(league.areaStartRadius, settings.areaMaxStartRadius);
      }
    }
  }
}

TEST_F(ShippedTuningData, LeaguesGrowIntoAChallenge) {
  for (const GameSettings& settings : data().gameSettingsLib) {
    for (const Progression& progression : settings.progressions) {
      const LeagueData& first = progression.GetLeague(1);
      // League ids count from 1, so the table's size is the id of its last league.
      const LeagueData& last = progression.GetLeague(static_cast<int>(progression.leagues.size()));
      EXPECT_GT(last.difficulty, first.difficulty + 0.3f);
      EXPECT_GT(last.strongerRange, first.strongerRange);
      EXPECT_GT(last.areaStartRadius, first.areaStartRadius);
      // The editor's repeats add up to 0.1 to the difficulty of the last block.
      for (std::size_t i = 35; i < 50; ++i) EXPECT_LE(progression.leagues[i].difficulty + 0.1f, 1.f);
    }
  }
}

TEST_F(ShippedTuningData, AGoodPlayerCanReachLevelEightInTheFirstLeague) {
  for (const GameSettings& settings : data().gameSettingsLib) {
    for (const Progression& progression : settings.progressions) {
      const float usableRadius = progression.GetLeague(1).areaStartRadius * 0.8f;  // the field's free rim
      // An estimate of the chickens on the field: a radius of 40 leaves 32 usable, 32 * 32 / 4 is
      // 256, and a fill rate of 0.5 would make that 128.
      const float chickens = usableRadius * usableRadius / 4 * settings.collectibleFillRate;
      int pointsToLevelEight = 0;
      // Adds up the targets of levels 1 to 7, held in entries 0 to 6, because reaching level 8
      // means completing those seven.
      for (int level = 1; level < 8; ++level) pointsToLevelEight += progression.data[level - 1].targetPoint;
      EXPECT_LE(static_cast<float>(pointsToLevelEight),
                chickens * static_cast<float>(settings.GetCollectiblePoint(CollectibleType::Chicken)));
    }
  }
}

// The guided first match feeds the player only its three placed chickens for the first
// step and a level-1 opponent's pieces for the third: both must be enough to level up.
TEST_F(ShippedTuningData, TheGuidedMatchsFoodIsEnoughForItsSteps) {
  constexpr int kGuidedChickens = 3;
  for (const GameSettings& settings : data().gameSettingsLib) {
    for (const Progression& progression : settings.progressions) {
      // The first step: the chickens alone must fill the target of level 1.
      EXPECT_LE(progression.data[0].targetPoint,
                kGuidedChickens * settings.GetCollectiblePoint(CollectibleType::Chicken));
      // The third step: the player is at level 2 by then, so the pieces of a level-1 opponent are
      // held against the second entry's target.
      EXPECT_GE(progression.data[0].pieceCount * progression.characterPiecePoint, progression.data[1].targetPoint);
    }
  }
}

TEST_F(ShippedTuningData, MetadataCoversEveryMissionAndEveryDailyRewardType) {
  for (const GameSettings& settings : data().gameSettingsLib) {
    const GameMetadata& metadata = settings.metadata;
    EXPECT_EQ(metadata.achievementsMeta.size(), 7u);
    // Starts at 1 to skip None. The lookup answers an empty title for a missing type, so a title
    // that is not empty proves the entry exists.
    for (int type = 1; type < kAchievementTypeCount; ++type) {
      EXPECT_FALSE(metadata.GetAchievementMeta(static_cast<AchievementType>(type)).title.empty()) << type;
    }
    ASSERT_EQ(metadata.rewards.size(), 28u);
    std::set<DailyRewardType> used;
    for (std::size_t day = 0; day < metadata.rewards.size(); ++day) {
      const DailyReward& reward = metadata.rewards[day];
      SCOPED_TRACE("day " + std::to_string(day + 1));
      used.insert(reward.type);
      // Each boost must carry the currency its consumer uses it up by.
      switch (reward.type) {
        case DailyRewardType::MatchGemEarnings:
        case DailyRewardType::SpeedBoostDuration:
        case DailyRewardType::ShieldDuration:
          EXPECT_EQ(reward.currency, DailyRewardCurrency::Match);
          EXPECT_GT(reward.count, 0);
          EXPECT_GT(reward.rate, 1);
          break;
        case DailyRewardType::MergeGemEarnings:
          EXPECT_EQ(reward.currency, DailyRewardCurrency::Merge);
          EXPECT_GT(reward.count, 0);
          EXPECT_GT(reward.rate, 1);
          break;
        case DailyRewardType::BonusDuration:
          EXPECT_EQ(reward.currency, DailyRewardCurrency::AllDay);
          EXPECT_GT(reward.rate, 1);
          break;
        case DailyRewardType::GoldChest:
        case DailyRewardType::GemChest:
          EXPECT_GE(reward.rate, 1);
          // A chest's rate must be a whole number; cutting off the fraction may not change it.
          EXPECT_EQ(reward.rate, std::trunc(reward.rate));
          break;
        default:
          break;
      }
    }
    // All types but None must turn up in the 28 days. The size alone could be met with None
    // standing in for a missing type, so the next line rules None out.
    EXPECT_EQ(used.size(), static_cast<std::size_t>(kDailyRewardTypeCount - 1));
    EXPECT_EQ(used.count(DailyRewardType::None), 0u);
  }
}

TEST_F(ShippedTuningData, EverySoundEventHasClips) {
  std::set<SoundEventType> types;
  for (const Sound& sound : data().sounds) types.insert(sound.soundType);
  // Runs from 1 up to AutoMergeAward, so a sound event added after that one is covered only if
  // this bound moves too.
  for (int type = 1; type <= static_cast<int>(SoundEventType::AutoMergeAward); ++type) {
    EXPECT_EQ(types.count(static_cast<SoundEventType>(type)), 1u) << type;
  }
}

TEST_F(ShippedTuningData, TextsAreComplete) {
  std::set<std::string> distinct;
  // Each name is copied and lowercased, so two nicknames that differ only in case count as the
  // same. The lambda takes an unsigned char because tolower is undefined for negative values,
  // which plain char can hold for non-ASCII text.
  for (std::string name : data().nicknames) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    distinct.insert(name);
  }
  EXPECT_GE(data().nicknames.size(), 300u);
  EXPECT_EQ(distinct.size(), data().nicknames.size());

  EXPECT_EQ(data().tutorial.titles.size(), 4u);
  EXPECT_EQ(data().tutorial.details.size(), 4u);
  EXPECT_EQ(data().tutorial.eventActions.size(), 4u);

  ASSERT_FALSE(data().notificationTexts.empty());
  // The space at the end of the title is part of the expected text.
  EXPECT_EQ(data().notificationTexts[0].title, "Stompfest 3D ");
  EXPECT_EQ(data().notificationTexts[0].text, "Your daily reward is ready!");
}

}  // namespace
}  // namespace Quillon
