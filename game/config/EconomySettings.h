#pragma once

#include <cstdint>
#include <vector>

#include "game/merge/EconomyModel.h"

namespace Quillon {

// The constants of the card price curve and of match earnings; `model` picks the formulas.
struct EconomySettings {
  int baseCost = 0;
  float incFactor = 0;
  int cardFactor = 0;
  float priceMultiplierConstant = 0;
  int purchaseCountIncreaseLimit = 0;
  int repeatingLevel = 0;
  int constantPriceStartLevel = 0;
  int constantPricestartClickCount = 0;          // spelled so in the authored data
  std::vector<float> constantEarningRatioRange;  // [0] upper and start value, [1] lower
  float constantEarningRatioDecrement = 0;
  int maxEliminateGemEarning = 0;
  int prevLeagueMaxEliminateGemEarning = 0;
  int environmentBasePrice = 0;
  EconomyModel model = EconomyModel::Default;
  std::int64_t tutorialStepGoldAward = 0;
};

}  // namespace Quillon
