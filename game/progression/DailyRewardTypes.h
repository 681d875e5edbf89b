#pragma once

#include <cstdint>
#include <string>

namespace Quillon {

class Gamification;

enum class DailyRewardType {
  None = 0,
  CharacterCard = 1,
  GoldChest = 2,
  GemChest = 3,
  MatchGemEarnings = 4,
  MergeGemEarnings = 5,
  BonusDuration = 6,
  SpeedBoostDuration = 7,
  ShieldDuration = 8,
  SpecialEnvironment = 9,
};

inline constexpr int kDailyRewardTypeCount = 10;  // None included

// What a reward is counted in, or what it applies to.
enum class DailyRewardCurrency {
  None = 0,
  PlayerStartLevel = 1,
  MaxCardLevel = 2,
  GemPerKill = 3,
  Match = 4,
  MaxMatchEarning = 5,
  Merge = 6,
  AllDay = 7,
};

// The state of one calendar day.
enum class DailyRewardState { None = 0, Expired = 1, Claimed = 2 };

// One day of the daily-reward calendar, and the record of the active reward once claimed.
struct DailyReward {
  DailyRewardType type = DailyRewardType::None;
  DailyRewardCurrency currency = DailyRewardCurrency::None;
  float rate = 0;      // a whole multiple for chests, a factor such as 1.5 for boosts
  int count = 0;       // uses left; for cards, levels above the player's start level
  int claimCount = 0;  // count when claimed, for the progress fill
  int expireTime = 0;  // local seconds since 1970 at which an active reward ends

  // What the reward is and how it shows (DailyReward.cpp).
  int typeIndex() const { return static_cast<int>(type); }
  bool isConsumable() const;  // it becomes the one active reward instead of being paid at once
  bool doesSupportRV() const;
  bool isBonusDuration() const;
  int awardCardLevel(const Gamification& game) const;
  std::int64_t awardValue(const Gamification& game) const;
  std::string thumbAwardLabel() const;
  std::string detailLabel(const Gamification& game) const;
  DailyReward Copy() const { return *this; }
};

}  // namespace Quillon
