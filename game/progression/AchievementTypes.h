#pragma once

namespace Quillon {

// The seven endless missions; None marks "no mission".
enum class AchievementType {
  None = 0,
  Collection = 1,
  Eliminate = 2,
  MatchUpgrade = 3,
  Bonus = 4,
  MatchCount = 5,
  CompleteLeague = 6,
  UpgradeCharacter = 7,
};

inline constexpr int kAchievementTypeCount = 8;  // None included

}  // namespace Quillon
