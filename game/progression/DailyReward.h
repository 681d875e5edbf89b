#pragma once

#include <optional>
#include <string>

#include "game/progression/DailyRewardTypes.h"

namespace Quillon {

// The stored form of the active reward: one JSON object of the six fields, the
// enumerations as their numbers.
std::string DailyRewardJson(const DailyReward& reward);
// None for a text that is not such an object (the caller logs and drops it).
std::optional<DailyReward> ParseDailyReward(const std::string& text);

}  // namespace Quillon
