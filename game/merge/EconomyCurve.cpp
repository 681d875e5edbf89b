// The price curve and the earning cap. Single precision throughout, in the order the
// designers' sheet evaluates it: changing the order changes prices by a unit.
#include <algorithm>
#include <cmath>

#include "game/merge/Economy.h"

namespace Quillon {

namespace {
// 2^k, exact in single precision for every k the curve uses.
float Pow2(int k) { return std::ldexp(1.0f, k); }
int Pow2Int(int k) { return static_cast<int>(Pow2(k)); }
// base^exponent rounded once to single precision. The C library's powf is off by a unit
// in the last place for some inputs (1.1^294 among them); the power in double is exact
// to far more than a float holds, so narrowing it gives the sheet's value.
float Power(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
int FloorLog2(int n) { return static_cast<int>(std::floor(Economy::Log2(static_cast<float>(n)))); }

// Truncation to 64 bits that saturates at 2^59: a curve stepped far past a level's
// purchases outgrows the type, and a wrapped price would read as negative. The bound
// leaves room for the x 10 and x 64 that follow; no playable price comes near it.
std::int64_t Truncate(float x) {
  constexpr float kLimit = 576460752303423488.0f;  // 2^59
  if (std::isnan(x)) return 0;
  if (x >= kLimit) return static_cast<std::int64_t>(kLimit);
  if (x <= -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(x);
}

// Rounded to nearest, ties to even, as every "nearest" of the curve.
std::int64_t Nearest(float x) { return Truncate(std::nearbyint(x)); }

// The divisors that flatten the Minified cap over the first four levels.
constexpr float kLevelDivisors[] = {3.314551f, 3.03878f, 2.443818f, 1.679151f};
}  // namespace

float Economy::Log2(float x) { return static_cast<float>(std::log(static_cast<double>(x)) / std::log(2.0)); }

int Economy::PurchaseClickGroupStart(int n) {
  n = std::max(n, 1);  // the counter starts at 1; nothing below it has a group
  if (n < 32) return Pow2Int(FloorLog2(n));
  if (n < 64) return 32;
  return ((n - 64) / 64) * 64 + 64;
}

int Economy::PurchaseClickGroupEnd(int n) {
  n = std::max(n, 1);
  if (n < 32) return Pow2Int(FloorLog2(n) + 1) - 1;
  if (n < 64) return 63;
  return PurchaseClickGroupStart(n) + 63;
}

int Economy::PurchaseClickFactor(int n) {
  if (n < 32) return n;
  if (n < 64) return 32 + (n - 32) / 2;
  return 16 * (n / 64) - 16 + (n - PurchaseClickGroupStart(n)) / 4 + 48;
}

int Economy::PurchaseClickCountForGroup(int n) {
  return PurchaseClickFactor(n) - PurchaseClickFactor(PurchaseClickGroupStart(n)) + 1;
}

int Economy::PurchaseClickSumForGroup(int n) { return PurchaseClickGroupEnd(n) - PurchaseClickGroupStart(n) + 1; }

int Economy::ExpectedLevelForPurchaseCount(int n) {
  if (n < 1) return 1;
  if (n < 192) return FloorLog2(n) + 1;
  return ExpectedLevelForPurchaseCount(191) + static_cast<int>(std::ceil(static_cast<float>(n - 191) * 0.015625f));
}

int Economy::PurchaseCountStartForLevel(int level) {
  if (level < settings().purchaseCountIncreaseLimit) return Pow2Int(level - 1);
  // Level 7 starts at 64; naming it keeps a limit of 7 or less from recursing forever.
  return Pow2Int(6) + 64 * level - 448;
}

int Economy::PurchaseCountForLevelConstant(int level) {
  return Pow2Int(std::min(level, settings().purchaseCountIncreaseLimit - 1) - 1);
}

int Economy::PurchaseCountFactor(int count, int level) {
  const int p = count < 1 ? 1 : std::min(count, settings().constantPricestartClickCount);
  const int start = PurchaseCountStartForLevel(level);
  if (level < 6) return p;
  if (level == 6) return start + static_cast<int>(std::floor(static_cast<float>(p - start) * 0.5f));
  return start + static_cast<int>(std::floor(static_cast<float>(p - start) * 0.25f)) - 48 * level + 320;
}

std::int64_t Economy::PurhaseCostForClickCount(int /*count*/, int level) {
  return 50 * (std::min(level, settings().purchaseCountIncreaseLimit - 1) + 1);
}

std::int64_t Economy::CalculatePurchaseCost(int count) {
  const EconomySettings& s = settings();
  switch (s.model) {
    case EconomyModel::Minified: {
      const float x = Power(s.incFactor, static_cast<float>(PurchaseClickFactor(count))) *
                      static_cast<float>(s.baseCost) / 10.0f;
      return Nearest(x) * 10;
    }
    case EconomyModel::Constant:
      return PurhaseCostForClickCount(count, playerStartLevel());
    case EconomyModel::Default:
      break;
  }
  const int start = playerStartLevel();
  const int level = start < 1 ? 1 : std::min(start, s.constantPriceStartLevel);
  const int factor = PurchaseCountFactor(count, level);
  return Nearest(Power(s.incFactor, static_cast<float>(factor - 1)) * static_cast<float>(s.baseCost));
}

int Economy::PriceRepeatCountForClicks(int groupStart) {
  const float y = Pow2(static_cast<int>(Log2(static_cast<float>(groupStart))) - 4);
  return static_cast<int>(std::clamp(y, 1.0f, 4.0f));
}

int Economy::EarningStepBackCountForClicks(int n) {
  const int start = PurchaseClickGroupStart(n);
  const float x = std::clamp(Log2(static_cast<float>(start)) - 1.0f, 1.0f, 5.0f);
  return static_cast<int>(x) * PriceRepeatCountForClicks(start);
}

std::int64_t Economy::MaxMatchEarning(int n) {
  const EconomySettings& s = settings();
  if (s.model == EconomyModel::Minified) {
    const int shifted = n - 192 * coefficient();
    const std::int64_t cost = CalculatePurchaseCost(shifted);
    const float x = CardCountFactor(shifted) * static_cast<float>(cost) * PriceMultiplier(shifted) / 10.0f;
    return Nearest(x) * 10;
  }
  if (n >= s.constantPricestartClickCount) {
    // x 64 is exact in floats, so scaling the price first gives the integer product's result.
    return Truncate(constantEarningRatio() * (static_cast<float>(maxPurchasePrice()) * 64.0f));
  }
  n = std::max(n, 1);
  const int end = PurchaseClickGroupEnd(n);
  const int stepBack = EarningStepBackCountForClicks(n);
  const std::int64_t quarter = CalculatePurchaseCost(end - stepBack + 1) / 4;
  // A quarter price of 0 has no logarithm: the power of -inf is 0 and so is the cap.
  const float r = std::nearbyint(Log2(static_cast<float>(quarter)));
  return Truncate(Power(2.0f, r) * 10.0f);
}

std::int64_t Economy::MaxMatchEarningConstant(int level) {
  level = std::max(level, 1);  // below level 1 there is no purchase count to divide by
  const int k = PurchaseCountForLevelConstant(level);
  const std::int64_t price = PurhaseCostForClickCount(0, level);
  const float c = static_cast<float>(k) * 0.25f;
  if (c >= 1.0f) return (price * k) / static_cast<std::int64_t>(c);
  return (price * k) * static_cast<std::int64_t>(1.0f / c);
}

float Economy::constantEarningRatio() {
  const EconomySettings& s = settings();
  const auto& range = s.constantEarningRatioRange;
  const float upper = range.empty() ? 0.0f : range[0];
  const float lower = range.size() < 2 ? upper : range[1];
  const float v =
      upper - s.constantEarningRatioDecrement * static_cast<float>(playerStartLevel() - s.constantPriceStartLevel);
  return std::clamp(v, std::min(lower, upper), upper);
}

std::int64_t Economy::maxPurchasePrice() { return CalculatePurchaseCost(settings().constantPricestartClickCount); }

int Economy::maxPurchaseCount() { return settings().constantPricestartClickCount; }

int Economy::CalculateCoefficient(int n) {
  if (model() != EconomyModel::Minified || n < 576) return 0;
  return (n - 384) / 192;
}

int Economy::CardMergedCount(int cardLevel) { return Pow2Int(cardLevel - 1); }

int Economy::CardLevelForMergedCount(int count) {
  if (count < 1) return 1;  // no merged card is worth less than one bought card
  return static_cast<int>(Log2(static_cast<float>(count))) + 1;
}

float Economy::CardCountFactor(int n) {
  const float b = static_cast<float>(PurchaseClickFactor(PurchaseClickCountForGroup(n)));
  const float exponent =
      static_cast<float>(std::log(static_cast<double>(b)) / std::log(static_cast<double>(settings().cardFactor)));
  return 1.0f / Power(b, exponent);
}

float Economy::CardCountFactorSumForGroup(int n) {
  float sum = 0;
  const int end = PurchaseClickGroupEnd(n);
  for (int i = PurchaseClickGroupStart(n); i <= end; ++i) sum += CardCountFactor(i);
  return sum;
}

float Economy::PriceMultiplier(int n) {
  const int end = PurchaseClickGroupEnd(n);
  const int start = PurchaseClickGroupStart(n);
  const int level = ExpectedLevelForPurchaseCount(n);
  const float divisor = level >= 1 && level <= 4 ? kLevelDivisors[level - 1] : 1.0f;
  return settings().priceMultiplierConstant * static_cast<float>(end - start + 1) / divisor /
         CardCountFactorSumForGroup(n);
}

}  // namespace Quillon
