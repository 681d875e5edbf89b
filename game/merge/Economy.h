#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/config/EconomySettings.h"
#include "game/merge/EconomyModel.h"

namespace Quillon {

// Everything Economy holds, with its defaults.
struct EconomyState {
  std::int64_t gold = 0;
  int coefficient = 0;
  int purchaseCount = 0;
  std::int64_t purchaseCost = 0;
  std::int64_t maxMatchEarning = 0;
  bool didResetCoefficient = false;
  std::optional<EconomySettings> settingsOverride;
  std::optional<int> startLevelOverride;
};

// The player's gold and card purchase counter, and what the counter prices: the next
// card (purchaseCost) and the cap on one match's gold (maxMatchEarning), cached on
// every change of the counter. The coefficient is a display scale: each step means
// gold is held in units of another 1000. Process-wide, in one EconomyState; Reset()
// starts it fresh.
//
// Every formula is single precision in a fixed order so that prices match to the unit.
struct Economy {
 private:
  static inline EconomyState state_;

 public:
  // ---- state ----
  static void Init();
  static void Reset() { state_ = EconomyState{}; }
  // A copy of the whole state, and putting one back: a change of the profile that the
  // store undoes is undone here too.
  static EconomyState state() { return state_; }
  static void Restore(EconomyState state) { state_ = std::move(state); }

  static std::int64_t gold() { return state_.gold; }
  static void setGold(std::int64_t value);  // refreshes earnings, then stores
  static int coefficient() { return state_.coefficient; }
  static void setCoefficient(int value);  // only ever rises; each rise divides gold by 1000 once
  static int purchaseCount() { return state_.purchaseCount; }
  static void setPurchaseCount(int value);  // recomputes the caches, then stores

  static constexpr std::int64_t& purchaseCost = state_.purchaseCost;
  static constexpr std::int64_t& maxMatchEarning = state_.maxMatchEarning;

  // Whether Init cleared a coefficient carried over from the 1.0.14 installs.
  static bool didResetCoefficient() { return state_.didResetCoefficient; }

  // The economy record in force: the game state's, unless a tool has put its own in.
  static const EconomySettings& settings();
  static EconomyModel model() { return settings().model; }
  // The player's start level as the prices see it: the game state's unless overridden.
  static int playerStartLevel();

  // Tools and tests price a curve without a game state.
  static void OverrideSettings(std::optional<EconomySettings> settings);
  static void OverrideStartLevel(std::optional<int> level);

  // The Default model holds gold in thousands once the price has stopped rising; the
  // start-level setter asks for this on every call.
  static void SwitchToConstantPriceIfDue();

  // ---- derived values ----
  static float constantEarningRatio();
  static std::int64_t maxPurchasePrice();
  static int maxPurchaseCount();
  static std::vector<int> cardRewardFormation();

  static std::int64_t CalculatePurchaseCost(int count);
  static std::int64_t MaxMatchEarning(int purchaseCount);
  static std::int64_t MaxMatchEarningConstant(int level);
  static int CalculateCoefficient(int purchaseCount);
  static int CardMergedCount(int cardLevel);
  static int CardLevelForMergedCount(int count);
  static int GetEnvironmentPrice(int index);
  static std::string DebuggerLog(int purchaseCount);

  // ---- the price curve's helpers ----
  // Purchases fall into groups (one per level up to 32, then 32, then 64 purchases);
  // inside a group from 32 on, two and then four purchases count as one click.
  static int PurchaseClickGroupStart(int n);
  static int PurchaseClickGroupEnd(int n);
  static int PurchaseClickFactor(int n);
  static int PurchaseClickCountForGroup(int n);
  static int PurchaseClickSumForGroup(int n);
  static int ExpectedLevelForPurchaseCount(int n);
  static int PurchaseCountFactor(int count, int level);
  static int PurchaseCountStartForLevel(int level);
  static int PurchaseCountForLevelConstant(int level);
  static std::int64_t PurhaseCostForClickCount(int count, int level);  // spelled so since the first release
  static int EarningStepBackCountForClicks(int n);
  static int PriceRepeatCountForClicks(int groupStart);
  static float CardCountFactor(int n);
  static float CardCountFactorSumForGroup(int n);
  static float PriceMultiplier(int n);

  // log2 as the curve computes it: ln / ln 2 in double on the float, narrowed.
  static float Log2(float x);

};

}  // namespace Quillon
