/*
 * Pairs the texts allowed in tuning files with enumerators, in constant tables built at compile
 * time. The text is the file format: changing it means changing the data files, while renaming an
 * enumerator only touches the right-hand side. A value without a row has no name a file could use.
 * The array size is written out, so a new row needs a larger count; too many rows fail to compile,
 * but too few leave blank entries at the end.
 */
#pragma once

#include <array>

#include "game/arena/EnemyBehaviour.h"
#include "game/config/CollectibleData.h"
#include "game/config/TuningJson.h"
#include "game/core/EventTypes.h"
#include "game/merge/EconomyModel.h"
#include "game/progression/AchievementTypes.h"
#include "game/progression/DailyRewardTypes.h"

// The member names the tuning files may use for each enumeration.
namespace Quillon::TuningEnums {

// The outer braces are for std::array and the inner ones for the array it wraps; the other tables
// follow the same form.
inline constexpr std::array<EnumName<EconomyModel>, 3> kEconomyModel{{
    {"Default", EconomyModel::Default},
    {"Constant", EconomyModel::Constant},
    {"Minified", EconomyModel::Minified},
}};

// Runaway belongs to the guided match and None to nobody, so the entry weights offer
// only the three entries the character manager can place.
inline constexpr std::array<EnumName<EnemyBehaviour>, 3> kEntryBehaviour{{
    {"PassBy", EnemyBehaviour::PassBy},
    {"DirectApproach", EnemyBehaviour::DirectApproach},
    {"Chaser", EnemyBehaviour::Chaser},
}};

// A table of one still lets the file name its type, and a further collectible needs a row and a
// count of 2.
inline constexpr std::array<EnumName<CollectibleType>, 1> kCollectibleType{{
    {"Chicken", CollectibleType::Chicken},
}};

// MatchUpgrade and UpgradeCharacter are separate achievements with similar names, so a mix-up in a
// data file would still match a row.
inline constexpr std::array<EnumName<AchievementType>, 7> kAchievementType{{
    {"Collection", AchievementType::Collection},
    {"Eliminate", AchievementType::Eliminate},
    {"MatchUpgrade", AchievementType::MatchUpgrade},
    {"Bonus", AchievementType::Bonus},
    {"MatchCount", AchievementType::MatchCount},
    {"CompleteLeague", AchievementType::CompleteLeague},
    {"UpgradeCharacter", AchievementType::UpgradeCharacter},
}};

// These rows name what a reward gives; the measures it can be tied to are in kDailyRewardCurrency,
// and no text appears in both tables.
inline constexpr std::array<EnumName<DailyRewardType>, 9> kDailyRewardType{{
    {"CharacterCard", DailyRewardType::CharacterCard},
    {"GoldChest", DailyRewardType::GoldChest},
    {"GemChest", DailyRewardType::GemChest},
    {"MatchGemEarnings", DailyRewardType::MatchGemEarnings},
    {"MergeGemEarnings", DailyRewardType::MergeGemEarnings},
    {"BonusDuration", DailyRewardType::BonusDuration},
    {"SpeedBoostDuration", DailyRewardType::SpeedBoostDuration},
    {"ShieldDuration", DailyRewardType::ShieldDuration},
    {"SpecialEnvironment", DailyRewardType::SpecialEnvironment},
}};

// None is offered here, unlike in kEntryBehaviour and kSoundEventType, so a file can state
// outright that a reward has no currency.
inline constexpr std::array<EnumName<DailyRewardCurrency>, 8> kDailyRewardCurrency{{
    {"None", DailyRewardCurrency::None},
    {"PlayerStartLevel", DailyRewardCurrency::PlayerStartLevel},
    {"MaxCardLevel", DailyRewardCurrency::MaxCardLevel},
    {"GemPerKill", DailyRewardCurrency::GemPerKill},
    {"Match", DailyRewardCurrency::Match},
    {"MaxMatchEarning", DailyRewardCurrency::MaxMatchEarning},
    {"Merge", DailyRewardCurrency::Merge},
    {"AllDay", DailyRewardCurrency::AllDay},
}};

// SoundEventType::None, the value a Sound starts with, is left out on purpose of the format: no
// row lets a file ask for it. Since ReadSounds refuses a type that appears twice, further clips
// for an event belong in the clips list of its one entry.
inline constexpr std::array<EnumName<SoundEventType>, 17> kSoundEventType{{
    {"CollectStandard", SoundEventType::CollectStandard},
    {"CollectCharacterPiece", SoundEventType::CollectCharacterPiece},
    {"Evolve", SoundEventType::Evolve},
    {"EliminateEnemy", SoundEventType::EliminateEnemy},
    {"EliminatedByEnemy", SoundEventType::EliminatedByEnemy},
    {"EliminatedByBattleRoyale", SoundEventType::EliminatedByBattleRoyale},
    {"CollectSpeedBoost", SoundEventType::CollectSpeedBoost},
    {"CollectShield", SoundEventType::CollectShield},
    {"ButtonTap", SoundEventType::ButtonTap},
    {"GoldPurchase", SoundEventType::GoldPurchase},
    {"CardMerge", SoundEventType::CardMerge},
    {"GemCollect", SoundEventType::GemCollect},
    {"CardDrop", SoundEventType::CardDrop},
    {"SlotUnlock", SoundEventType::SlotUnlock},
    {"CompleteLeague", SoundEventType::CompleteLeague},
    {"DeathMatchStarted", SoundEventType::DeathMatchStarted},
    {"AutoMergeAward", SoundEventType::AutoMergeAward},
}};

}  // namespace Quillon::TuningEnums
