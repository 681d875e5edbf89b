/*
 * Looks up display data by type with a linear search, so the first of several entries with the
 * same type wins and a missing type gives an empty result.
 */
#include "game/config/GameMetadata.h"

#include <algorithm>

namespace Quillon {

AchievementMeta GameMetadata::GetAchievementMeta(AchievementType type) const {
  const auto found = std::find_if(achievementsMeta.begin(), achievementsMeta.end(),
                                  [type](const AchievementMeta& meta) { return meta.type == type; });
  // Returned by value, so the caller's record does not depend on the vector.
  return found == achievementsMeta.end() ? AchievementMeta{} : *found;
}

std::string GameMetadata::GetDailyRewardIcon(DailyRewardType type) const {
  const auto found = std::find_if(dailyRewardSprites.begin(), dailyRewardSprites.end(),
                                  [type](const DailyRewardSprite& sprite) { return sprite.type == type; });
  return found == dailyRewardSprites.end() ? std::string() : found->icon;
}

}  // namespace Quillon
