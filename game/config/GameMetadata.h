#pragma once

#include <string>
#include <vector>

#include "game/progression/AchievementTypes.h"
#include "game/progression/DailyRewardTypes.h"

namespace Quillon {

// How a mission is shown: its title, its picture and the picture of its award currency.
struct AchievementMeta {
  AchievementType type = AchievementType::None;
  std::string title;
  std::string icon;
  std::string earning;
};

struct DailyRewardSprite {
  DailyRewardType type = DailyRewardType::None;
  std::string icon;
};

// What the achievement and daily-reward screens show, and the daily-reward calendar.
struct GameMetadata {
  std::vector<AchievementMeta> achievementsMeta;
  std::vector<DailyReward> rewards;  // one per calendar day, in order
  std::vector<DailyRewardSprite> dailyRewardSprites;

  // The first meta of the type, or an empty record.
  AchievementMeta GetAchievementMeta(AchievementType type) const;
  // The icon of the first sprite entry of the type, or an empty name.
  std::string GetDailyRewardIcon(DailyRewardType type) const;
};

}  // namespace Quillon
