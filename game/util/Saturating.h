#pragma once

#include <concepts>
#include <limits>

namespace Quillon {

// Counters and amounts the game stores, or reads from authored data, may sit at their
// type's limit (a long-lived, edited or damaged profile). Adding to them stops at the
// limit instead of wrapping: a wrapped match count or collection would be stored
// negative, and signed overflow is undefined besides.
template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// The same for a product, for amounts multiplied by authored rates.
template <std::signed_integral T>
constexpr T SaturatingMultiply(T a, T b) {
  T product{};
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace Quillon
