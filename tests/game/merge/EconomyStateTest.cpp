/*
 * Checks the static Economy on its own: how the purchase count, the coefficient and the gold
 * depend on each other and what reaches PlayerPrefs. A test picks a pricing record with Use, may
 * put values in the store, and then calls Init or a setter. Setting the count refreshes the cached
 * price and match cap, and raising the coefficient turns plain gold into thousands. Stored values
 * have to be in place before Init, because that is where they are read.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace Quillon {
namespace {

using platform::PlayerPrefs;
using EconomyState = EconomyTest;

TEST_F(EconomyState, FreshProfileStartsAtOnePurchaseWithItsKeysWritten) {
  Use(EconomyModel::Default);
  EXPECT_EQ(Economy::purchaseCount(), 0);  // nothing before Init
  Economy::Init();
  EXPECT_EQ(Economy::purchaseCount(), 1);
  EXPECT_EQ(Economy::coefficient(), 0);
  EXPECT_EQ(Economy::gold(), 0);
  EXPECT_EQ(PlayerPrefs::GetString("Gold"), "0");
  // The fallback of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(PlayerPrefs::GetInt("Coefficient", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("PurchaseCount"), 1);
  EXPECT_EQ(Economy::purchaseCost, 90);
  EXPECT_EQ(Economy::maxMatchEarning, Economy::MaxMatchEarning(0));
}

TEST_F(EconomyState, PurchaseCountSetterRecomputesTheCachesPerModel) {
  Use(EconomyModel::Default);
  Economy::setPurchaseCount(40);
  EXPECT_EQ(Economy::purchaseCost, Economy::CalculatePurchaseCost(40));
  EXPECT_EQ(Economy::maxMatchEarning, Economy::MaxMatchEarning(39));  // Default caps one count back
  EXPECT_EQ(PlayerPrefs::GetInt("PurchaseCount"), 40);

  // Use swaps only the settings, so each block sets a count again before it reads the cached price
  // and cap.
  Use(EconomyModel::Constant, 4);
  Economy::setPurchaseCount(41);
  EXPECT_EQ(Economy::purchaseCost, 250);
  EXPECT_EQ(Economy::maxMatchEarning, 1000);

  Use(EconomyModel::Minified);
  Economy::setPurchaseCount(42);
  EXPECT_EQ(Economy::maxMatchEarning, Economy::MaxMatchEarning(42));
}

// Going from 0 to 2 divides by 1,000 and not by 1,000,000: 5,678,901 becomes 5,678, with the
// remainder cut off. Setting the same or a lower coefficient afterwards changes neither the gold
// nor the coefficient.
TEST_F(EconomyState, ARaiseOfTheCoefficientDividesTheGoldOnceWhateverTheStep) {
  Use(EconomyModel::Default);
  Economy::setGold(5'678'901);
  Economy::setCoefficient(2);
  EXPECT_EQ(Economy::gold(), 5'678);
  EXPECT_EQ(PlayerPrefs::GetString("Gold"), "5678");
  EXPECT_EQ(PlayerPrefs::GetInt("Coefficient"), 2);
  Economy::setCoefficient(2);
  Economy::setCoefficient(1);
  EXPECT_EQ(Economy::gold(), 5'678);
  EXPECT_EQ(Economy::coefficient(), 2);
}

TEST_F(EconomyState, MinifiedCoefficientRisesAt576AndTheCapShiftsItsCount) {
  Use(EconomyModel::Minified);
  Economy::setGold(2'000'000);
  Economy::setPurchaseCount(575);
  EXPECT_EQ(Economy::coefficient(), 0);
  EXPECT_EQ(Economy::gold(), 2'000'000);
  Economy::setPurchaseCount(576);
  EXPECT_EQ(Economy::coefficient(), 1);
  EXPECT_EQ(Economy::gold(), 2'000);
  EXPECT_EQ(Economy::purchaseCost, Economy::CalculatePurchaseCost(576));  // the raw count
  EXPECT_EQ(Economy::maxMatchEarning, Economy::MaxMatchEarning(576));
  // The steps are 192 purchases apart: 576 gives 1, 768 gives 2 and 960 gives 3.
  EXPECT_EQ(Economy::CalculateCoefficient(768), 2);
  EXPECT_EQ(Economy::CalculateCoefficient(960), 3);

  // The cap at 576 with coefficient 1 is the cap at 384 with coefficient 0.
  const std::int64_t shifted = Economy::MaxMatchEarning(576);
  // The cap depends on the current coefficient, so the value for 576 is taken first and the
  // coefficient is then put back to 0. The counts differ by one step: 576 - 192 = 384.
  Economy::Reset();
  Use(EconomyModel::Minified);
  EXPECT_EQ(Economy::MaxMatchEarning(384), shifted);

  Use(EconomyModel::Default);
  EXPECT_EQ(Economy::CalculateCoefficient(5000), 0);
}

TEST_F(EconomyState, InitClearsThe1014CoefficientOnceAndFundsAnEmptyPurse) {
  struct Case {
    int installVersion;
    int storedCoefficient;
    const char* storedGold;  // nullptr: no key
    int coefficient;
    std::int64_t gold;  // -1: five card prices
  };
  const Case cases[] = {
      {1014, 2, nullptr, 0, -1},
      {1014, 1, "0", 0, -1},
      {1014, 1, "12", 0, 12},
      {1014, 0, nullptr, 0, 0},
      {1013, 2, "12", 2, 12},  // other installs keep their scale, and the gold is not rescaled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installVersion * 10 + c.storedCoefficient);
    Economy::Reset();
    // Without this, the gold key of an earlier row would survive into a row whose storedGold is
    // nullptr.
    PlayerPrefs::DeleteAll();
    Use(EconomyModel::Default);
    Config::initialVersionNum = c.installVersion;
    PlayerPrefs::SetInt("Coefficient", c.storedCoefficient);
    if (c.storedGold) PlayerPrefs::SetString("Gold", c.storedGold);
    Economy::Init();
    EXPECT_EQ(Economy::coefficient(), c.coefficient);
    EXPECT_EQ(PlayerPrefs::GetInt("Coefficient"), c.coefficient);
    // The price is read after Init, so the five card prices are those of the count that Init has
    // set up.
    EXPECT_EQ(Economy::gold(), c.gold < 0 ? Economy::purchaseCost * 5 : c.gold);
  }
}

// The text is rejected as a whole: the leading 12 is not kept. The capture has to exist before
// Init, which writes the warning.
TEST_F(EconomyState, UnreadableStoredGoldIsZeroWithALogLine) {
  Use(EconomyModel::Default);
  PlayerPrefs::SetString("Gold", "12x");
  platform::LogCapture capture;
  Economy::Init();
  EXPECT_EQ(Economy::gold(), 0);
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "\"Gold\""));
}

TEST_F(EconomyState, DefaultModelSwitchesToThousandsOnceThePriceStopsRising) {
  const EconomySettings settings = Authored(EconomyModel::Default);
  Use(settings, 20);
  Economy::setGold(7'500'000);
  // One purchase short of the threshold the call does nothing. At the threshold the first call
  // turns 7,500,000 into 7,500, and the second must not divide again and leave 7.
  Economy::setPurchaseCount(settings.constantPricestartClickCount - 1);
  Economy::SwitchToConstantPriceIfDue();
  EXPECT_EQ(Economy::coefficient(), 0);
  Economy::setPurchaseCount(settings.constantPricestartClickCount);
  Economy::SwitchToConstantPriceIfDue();
  Economy::SwitchToConstantPriceIfDue();
  EXPECT_EQ(Economy::coefficient(), 1);
  EXPECT_EQ(Economy::gold(), 7'500);
}

}  // namespace
}  // namespace Quillon
