/*
 * Pins the numbers of the economy's price and earning curves for the Default, Constant and
 * Minified models. Each test first installs settings with Use, in some cases with a player level,
 * and then calls the static Economy functions, whose results depend on those settings. Purchase
 * counts are sorted into groups and turned into click factors and expected levels; the later tests
 * check the prices, match caps and ratios, down to their rounding and limits. Settings and level
 * stay in force until the next Use, so its place before a check matters.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"

namespace Quillon {
namespace {

using EconomyCurve = EconomyTest;

TEST_F(EconomyCurve, PurchaseGroupsFollowTheTellingRows) {
  Use(EconomyModel::Default);
  struct Row {
    int n, start, end, clickFactor, clickPosition, expectedLevel;
  };
  // The factor grows by one per purchase up to 31, per two purchases from 32 and per four from 64.
  // Purchase 100 is 36 past its group's start, so its factor is 48 + 36 / 4 = 57 and its position
  // 36 / 4 + 1 = 10. Groups double in size up to 127 and then span 64 each: 576 is seven spans
  // past 128, which makes level 8 + 7 = 15.
  const Row rows[] = {
      {1, 1, 1, 1, 1, 1},        {3, 2, 3, 3, 2, 2},        {15, 8, 15, 15, 8, 4},
      {31, 16, 31, 31, 16, 5},   {33, 32, 63, 32, 1, 6},    {63, 32, 63, 47, 16, 6},
      {100, 64, 127, 57, 10, 7}, {191, 128, 191, 79, 16, 8}, {192, 192, 255, 80, 1, 9},
      {576, 576, 639, 176, 1, 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.n);
    EXPECT_EQ(Economy::PurchaseClickGroupStart(row.n), row.start);
    EXPECT_EQ(Economy::PurchaseClickGroupEnd(row.n), row.end);
    EXPECT_EQ(Economy::PurchaseClickFactor(row.n), row.clickFactor);
    EXPECT_EQ(Economy::PurchaseClickCountForGroup(row.n), row.clickPosition);
    EXPECT_EQ(Economy::ExpectedLevelForPurchaseCount(row.n), row.expectedLevel);
  }
  // The click factor joins its groups without a step.
  EXPECT_EQ(Economy::PurchaseClickFactor(64), 48);
  // The last purchase of one group and the first of the next must differ by one; a jump here would
  // show as a jump in price.
  EXPECT_EQ(Economy::PurchaseClickFactor(127), 63);
  EXPECT_EQ(Economy::PurchaseClickFactor(128), 64);
}

TEST_F(EconomyCurve, StepBackCountsAndLevelSixAndSevenMeetAtSixtyFour) {
  Use(EconomyModel::Default);
  // Pairs a group's first purchase with its step-back count, which has levelled off by 64: 640
  // gives the same 20.
  const std::pair<int, int> stepBacks[] = {{1, 1}, {2, 1}, {4, 1}, {8, 2}, {16, 3}, {32, 8}, {64, 20}, {640, 20}};
  for (const auto& [start, expected] : stepBacks) {
    SCOPED_TRACE(start);
    EXPECT_EQ(Economy::EarningStepBackCountForClicks(start), expected);
  }
  // Purchase 64 is reckoned by the rule of level 6, 32 + 32 / 2 = 48, and by that of level 7,
  // which starts at 48. Both must agree where the levels meet.
  EXPECT_EQ(Economy::PurchaseCountFactor(64, 6), 48);
  EXPECT_EQ(Economy::PurchaseCountFactor(64, 7), 48);
  // From level 8 (the increase limit) a level spans 64 purchases.
  EXPECT_EQ(Economy::PurchaseCountStartForLevel(7), 64);
  EXPECT_EQ(Economy::PurchaseCountStartForLevel(8), 128);
  EXPECT_EQ(Economy::PurchaseCountStartForLevel(9), 192);
}

TEST_F(EconomyCurve, NearestGoesToTheEvenNeighbour) {
  EconomySettings settings = Authored(EconomyModel::Minified);
  // With a growth factor of 1 the power is 1 whatever its exponent, so the price shows nothing but
  // the rounding of a tenth of the base cost.
  settings.incFactor = 1.0f;
  struct Case {
    int baseCost;
    std::int64_t price;
  };
  // 12.5 -> 12, 13.5 -> 14, 12.6 -> 13 before the final x 10.
  for (const Case c : {Case{125, 120}, Case{135, 140}, Case{126, 130}}) {
    settings.baseCost = c.baseCost;
    Use(settings);
    EXPECT_EQ(Economy::CalculatePurchaseCost(1), c.price) << c.baseCost;
  }
}

TEST_F(EconomyCurve, DefaultPriceRisesPerCountedPurchaseAndStopsAtTheCeiling) {
  const EconomySettings settings = Authored(EconomyModel::Default);
  Use(settings, 1);
  EXPECT_EQ(Economy::CalculatePurchaseCost(1), 90);
  EXPECT_EQ(Economy::CalculatePurchaseCost(2), 99);  // 1.1 x 90 = 99.0000014
  // A count of 0 is priced as the first purchase.
  EXPECT_EQ(Economy::CalculatePurchaseCost(0), Economy::CalculatePurchaseCost(1));

  // The level is set along with the count because the price depends on both.
  Use(settings, settings.constantPriceStartLevel);
  const int ceiling = settings.constantPricestartClickCount;
  EXPECT_LT(Economy::CalculatePurchaseCost(ceiling - 4), Economy::CalculatePurchaseCost(ceiling));
  EXPECT_EQ(Economy::CalculatePurchaseCost(ceiling + 500), Economy::CalculatePurchaseCost(ceiling));
  EXPECT_EQ(Economy::maxPurchasePrice(), Economy::CalculatePurchaseCost(ceiling));
  // Above the reference level the price is that level's.
  Use(settings, settings.constantPriceStartLevel + 5);
  EXPECT_EQ(Economy::CalculatePurchaseCost(ceiling), Economy::maxPurchasePrice());
}

TEST_F(EconomyCurve, DefaultCapIsTenTimesTheNearestPowerOfTwoToAQuarterPrice) {
  const EconomySettings settings = Authored(EconomyModel::Default);
  Use(settings, 1);
  // Count 1: price 90, a quarter is 22, log2 22 = 4.46 rounds to 4: 16 x 10.
  EXPECT_EQ(Economy::MaxMatchEarning(1), 160);
  // Counts below 1 are treated as 1, so zero and negative input still gives a positive cap.
  EXPECT_EQ(Economy::MaxMatchEarning(0), Economy::MaxMatchEarning(1));
  EXPECT_EQ(Economy::MaxMatchEarning(-5), Economy::MaxMatchEarning(1));
  for (int n = 1; n < settings.constantPricestartClickCount; n += 37) {
    // The level moves along with the count, as it would for a player on the curve. A level left at
    // 1 would pair high counts with a price far past its purchases.
    Use(settings, Economy::ExpectedLevelForPurchaseCount(n));
    const std::int64_t cap = Economy::MaxMatchEarning(n);
    ASSERT_GT(cap, 0) << n;
    ASSERT_EQ(cap % 10, 0) << n;
    const std::int64_t power = cap / 10;
    // A power of two has a single bit set, so 16 & 15 is 0. Zero would pass as well, but the two
    // assertions above rule it out.
    EXPECT_EQ(power & (power - 1), 0) << n << ": " << cap;
  }
  // Far past its level's purchases the price saturates instead of wrapping negative.
  Use(settings, 1);
  EXPECT_GT(Economy::CalculatePurchaseCost(800), 0);
}

TEST_F(EconomyCurve, ConstantModelCapsAtFourPricesAtEveryLevel) {
  const EconomySettings settings = Authored(EconomyModel::Constant);
  for (int level = 1; level <= 30; ++level) {
    SCOPED_TRACE(level);
    Use(settings, level);
    // In this model the price follows from the level, so the count is arbitrary; at level 1 a
    // count of 1 gives the same 100.
    const std::int64_t price = Economy::CalculatePurchaseCost(12345);
    // Level 1 costs 50 x 2 = 100, which makes the cap 400. The price stops rising one level below
    // the increase limit.
    EXPECT_EQ(price, 50 * (std::min(level, settings.purchaseCountIncreaseLimit - 1) + 1));
    EXPECT_EQ(Economy::MaxMatchEarningConstant(level), 4 * price);
  }
  Use(settings, 1);
  EXPECT_EQ(Economy::CalculatePurchaseCost(1), 100);
  EXPECT_EQ(Economy::MaxMatchEarningConstant(1), 400);
  EXPECT_EQ(Economy::MaxMatchEarningConstant(0), 400);  // no level below 1 to divide by
}

TEST_F(EconomyCurve, EarningRatioFallsAboveTheReferenceLevelWithinItsRange) {
  const EconomySettings settings = Authored(EconomyModel::Default);  // [0.25, 0.1], 0.015, level 20
  struct Case {
    int level;
    float ratio;
  };
  // The ratio loses 0.015 for each level above 20. At level 40 that would be 0.25 - 0.3 = -0.05,
  // so the lower end of the range, 0.1, holds instead.
  for (const Case c : {Case{1, 0.25f}, Case{20, 0.25f}, Case{21, 0.25f - 0.015f}, Case{40, 0.1f}}) {
    Use(settings, c.level);
    EXPECT_FLOAT_EQ(Economy::constantEarningRatio(), c.ratio) << c.level;
  }
  Use(settings, 20);
  const int ceiling = settings.constantPricestartClickCount;
  // The expected cap is a quarter of 64 top prices, multiplied in single precision and cut to a
  // whole number. Working it out in double could give another integer and fail the exact
  // comparison.
  EXPECT_EQ(Economy::MaxMatchEarning(ceiling),
            static_cast<std::int64_t>(0.25f * static_cast<float>(Economy::maxPurchasePrice() * 64)));
}

TEST_F(EconomyCurve, MinifiedPricesAndCapsTheFirstCards) {
  Use(EconomyModel::Minified);
  // The cap below builds on this price: 110 x 0.6034 is 66.4, and a tenth of that is the 6.64 to
  // be rounded.
  EXPECT_EQ(Economy::CalculatePurchaseCost(1), 110);
  // Factor 1, multiplier 2 / 3.314551: 6.64 rounds to 7.
  EXPECT_EQ(Economy::MaxMatchEarning(1), 70);
  EXPECT_FLOAT_EQ(Economy::CardCountFactor(1), 1.0f);
  EXPECT_FLOAT_EQ(Economy::PriceMultiplier(1), 2.0f / 3.314551f);
  // A group's multipliers weigh its factors back up to the constant.
  EXPECT_NEAR(Economy::PriceMultiplier(100) * Economy::CardCountFactorSumForGroup(100), 2.0f * 64, 1e-3);
}

TEST_F(EconomyCurve, PowersAreRoundedOnceToSinglePrecision) {
  // Purchase 1048 has the click factor 294, and 1.1^294 is where the C library's powf
  // lands a unit of the float too high (1477243961344 instead of 1477243830272).
  EconomySettings settings = Authored(EconomyModel::Minified);
  settings.incFactor = 1.1f;
  // A tenth of this base cost is 1, so the price is the bare power times 10 and an error in the
  // power's last digit shows.
  settings.baseCost = 10;
  Use(settings);
  // 64 + (1048 - 128) / 4 = 294. Without this factor the price below would no longer test the
  // power in question.
  ASSERT_EQ(Economy::PurchaseClickFactor(1048), 294);
  EXPECT_EQ(Economy::CalculatePurchaseCost(1048), 14772438302720);
}

TEST_F(EconomyCurve, CardCountsAndEnvironmentPrices) {
  Use(EconomyModel::Default);
  EXPECT_EQ(Economy::CardMergedCount(1), 1);
  // Each level takes two cards of the one below, so level 5 is worth 2^4 = 16 first-level cards.
  EXPECT_EQ(Economy::CardMergedCount(5), 16);
  EXPECT_EQ(Economy::CardLevelForMergedCount(16), 5);
  // Rounds down to the level fully reached: 31 cards are one short of the 32 that level 6 needs.
  EXPECT_EQ(Economy::CardLevelForMergedCount(31), 5);
  const int base = Authored(EconomyModel::Default).environmentBasePrice;
  // The multiples of the base price by environment index; the first environment costs nothing.
  const int factors[] = {0, 2, 4, 4, 8, 8, 16};
  for (int index = 0; index < 7; ++index) EXPECT_EQ(Economy::GetEnvironmentPrice(index), base * factors[index]);
}

TEST_F(EconomyCurve, DebuggerLogListsTheCurveLineByLine) {
  Use(EconomyModel::Minified);
  const std::string log = Economy::DebuggerLog(1);
  // A result of 0 from rfind at position 0 means the log begins with these two lines.
  EXPECT_EQ(log.rfind("<color=#FF67E7> Level Purchase Count : 1</color>\n<color=#FF4848> Card Count Factor : 1</color>\n", 0),
            0u)
      << log;
  EXPECT_NE(log.find("<color=#0CECDD> Purchase Count Sum For Group : 1</color>\n\n<color=#FF67E7> Card Count Factor Sum "
                     "For Group : 1</color>\n\n"),
            std::string::npos)
      << log;
  // 2 / 3.314551 is just under 0.6034, so the log has to print enough digits; rounded to six it
  // would read 0.6034 and not be found.
  EXPECT_NE(log.find("Price Multiplier : 0.60339"), std::string::npos) << log;
}

}  // namespace
}  // namespace Quillon
