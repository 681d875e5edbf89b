/*
 * Turns large counts into short texts and version texts into comparable numbers. CutThousands
 * splits a count into a head, a remainder and the number of groups cut; both Shorten functions
 * print the head and let Suffix pick the letters from their own table, and ShortenNumber also
 * shows part of the remainder. ConvertVersion walks the dotted parts and weighs each by its
 * position. Nothing is kept between calls.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "game/util/Utilities.h"
#include "platform/core/Log.h"

namespace Quillon {

namespace {
struct Groups {
  std::int64_t head;       // the number with `count` groups of three digits cut off
  std::int64_t remainder;  // what was cut off
  int count;
};

// The group cap in CutThousands keeps the exponent at 18 or less, which still fits 64 bits.
std::int64_t PowerOfTen(int exponent) {
  std::int64_t value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

// The digit count is taken in single precision, so 9,999,999 counts as 8 digits and
// reads 9M: the texts players have always seen.
Groups CutThousands(std::int64_t num) {
  Groups groups{num, 0, 0};
  // Zero and negative numbers have no usable logarithm and stay whole.
  if (num <= 0) return groups;
  const float log = static_cast<float>(std::log10(static_cast<double>(static_cast<float>(num))));
  const float digits = std::floor(log + 1.0f);
  if (digits < 4.0f) return groups;
  // A 64-bit count has at most 19 digits: five groups.
  groups.count = std::min(static_cast<int>(std::ceil((digits - 4.0f) / 3.0f)), 6);
  if (groups.count < 1) return groups;
  // 12,345 has 5 digits, so one group is cut: divisor 1000, head 12, remainder 345. Four digits
  // cut nothing, and 1234 stays as it is.
  const std::int64_t divisor = PowerOfTen(3 * groups.count);
  groups.head = num / divisor;
  groups.remainder = num - groups.head * divisor;
  return groups;
}

template <std::size_t N>
std::string_view Suffix(const std::array<std::string_view, N>& table, int coefficient, int groups) {
  // The sum is widened before clamping, so it cannot overflow, and an index past the table takes
  // its last suffix. One group with coefficient 1 gives "M".
  const std::int64_t index = std::clamp<std::int64_t>(std::int64_t{coefficient} + groups, 0, N - 1);
  return table[static_cast<std::size_t>(index)];
}

bool ParseVersionPart(std::string_view part, int& value) {
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  // from_chars refuses a plus sign, so it is dropped first.
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  return !part.empty() && error == std::errc() && end == part.data() + part.size();
}
}  // namespace

std::string Utilities::ShortenNumberToThousands(std::int64_t num, int coefficient) {
  const Groups groups = CutThousands(num);
  return std::to_string(groups.head) + std::string(Suffix(shortNumberToThousandsSuffixes, coefficient, groups.count));
}

std::string Utilities::ShortenNumber(std::int64_t num, int coefficient) {
  const Groups groups = CutThousands(num);
  std::string text = std::to_string(groups.head);
  // 12,345 reads "12,34K"; an even 12,000 has no remainder and reads "12K".
  if (groups.count >= 1 && groups.remainder >= 1) text += "," + std::to_string(groups.remainder).substr(0, 2);
  return text + std::string(Suffix(shortNumberSuffixes, coefficient, groups.count));
}

int Utilities::ConvertVersion(const std::string& version) {
  if (version.empty()) return 0;
  std::int64_t total = 0;
  int index = 0;
  std::string_view rest = version;
  while (true) {
    const std::size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    int value = 0;
    if (!ParseVersionPart(part, value)) {
      platform::Log::Warning("version \"", version, "\": part \"", part, "\" is not a number; counted as 0");
      // from_chars may already have stored the leading digits of a part such as "3b".
      value = 0;
    }
    // "1.2.3" gives 1000 + 200 + 3 = 1203.
    total += std::int64_t{value} * (index == 0 ? 1000 : index == 1 ? 100 : 1);
    ++index;
    if (dot == std::string_view::npos) break;
    rest = rest.substr(dot + 1);
  }
  // Absurd parts must not overflow; the number only orders versions.
  return static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

}  // namespace Quillon
