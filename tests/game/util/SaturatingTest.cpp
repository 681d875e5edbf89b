/*
 * Checks integer addition and multiplication that stop at the limits of their type instead of
 * overflowing. Each row gives two operands and the expected result, and rows that hit a limit
 * stand beside rows that must stay exact.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/util/Saturating.h"

namespace Quillon {
namespace {

template <class T>
struct Case {
  T a;
  T b;
  T expected;
};

TEST(Saturating, AddStopsAtEitherLimitAndIsExactInside) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Operands of opposite sign cannot overflow, so the largest plus the smallest is exactly -1.
  for (const Case<int>& c : {Case<int>{kMax, 1, kMax}, {kMax - 1, 1, kMax}, {kMax, kMax, kMax}, {kMin, -1, kMin},
                             {kMin, kMin, kMin}, {kMax, kMin, -1}, {40, 2, 42}, {-5, 3, -2}}) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
  }
  constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
  // This value does not fit in an int, so its row fails if the sum is cut to int limits.
  constexpr std::int64_t kBeyondInt = std::int64_t{1} << 40;
  for (const Case<std::int64_t>& c : {Case<std::int64_t>{kMax64, 1, kMax64}, {kMin64, -1, kMin64},
                                      {kMax64 - 10, 5, kMax64 - 5}, {kBeyondInt, 1, kBeyondInt + 1}}) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
  }
}

TEST(Saturating, MultiplyStopsAtTheLimitOfTheProductsSign) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // 46340 squared is 2147395600 and still fits, while 46341 squared is 2147488281 and stops at the
  // maximum.
  for (const Case<int>& c : {Case<int>{kMax, 2, kMax}, {kMin, 2, kMin}, {kMin, -1, kMax}, {-65536, 65536, kMin},
                             {46341, 46341, kMax}, {46340, 46340, 2147395600}, {-7, 6, -42}}) {
    EXPECT_EQ(SaturatingMultiply(c.a, c.b), c.expected) << c.a << " * " << c.b;
  }
  constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
  // The first operand is 2^62, so doubling it lands just one above the limit.
  EXPECT_EQ(SaturatingMultiply<std::int64_t>(kMax64 / 2 + 1, 2), kMax64);
}

}  // namespace
}  // namespace Quillon
