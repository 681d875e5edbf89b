#pragma once

namespace Quillon {

// The key of the pop-up registry.
enum class PopUpType {
  None = 0,
  Start = 1,
  End = 2,
  Settings = 3,
  CardCollection = 4,
  CharacterCard = 5,
  EnvironmentShop = 6,
  LeagueComplete = 7,
  AchievementComplete = 8,
  DailyRewardClaim = 9,
  SpecialOffer = 11,
};

// The type's own name, as analytics and the log write it.
const char* PopUpTypeName(PopUpType type);

enum class MatchAlertColor { None = 0, Red = 1, Green = 2, Blue = 3, Yellow = 4, Purple = 5 };

}  // namespace Quillon
