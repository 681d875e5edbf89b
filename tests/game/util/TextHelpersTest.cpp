/*
 * Checks the helpers that turn numbers, versions, ranks, colours and lists into short texts or
 * values. Most tests walk a table of inputs with exact expected results, chosen around the points
 * where the output changes form.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/util/Extensions.h"
#include "game/util/Utilities.h"
#include "platform/core/Log.h"

namespace Quillon {
namespace {

struct ShortNumberCase {
  std::int64_t num;
  // Moves the suffix by this many steps and leaves the digits alone: 12345 reads 12K with 0 and
  // 12M with 1. A step below the table gives no suffix.
  int coefficient;
  const char* toThousands;  // ShortenNumberToThousands
  const char* shortened;    // ShortenNumber
};

TEST(ShortNumbers, KeepAtMostFourDigitsAndNameTheCutGroups) {
  // Up to 9999 a number stays whole. Above that, groups of three digits are cut off, and
  // ShortenNumber shows up to two digits of the last one cut: 12345 leaves 345, shown as 34, while
  // 12045 leaves 045, shown as 45.
  const ShortNumberCase cases[] = {
      {0, 0, "0", "0"},
      {-5, 0, "-5", "-5"},
      {5, 1, "5K", "5K"},
      {999, 0, "999", "999"},
      {1000, 0, "1000", "1000"},
      {9999, 0, "9999", "9999"},
      {10000, 0, "10K", "10K"},
      {12000, 0, "12K", "12K"},
      {12005, 0, "12K", "12,5K"},  // the fraction drops its leading zeros
      {12045, 0, "12K", "12,45K"},
      {12345, 0, "12K", "12,34K"},
      {12345, 1, "12M", "12,34M"},
      {1234567, 0, "1234K", "1234,56K"},
      {12345678, 0, "12M", "12,34M"},
      {9999999, 0, "9M", "9,99M"},  // counted in single precision: 8 digits
      {std::numeric_limits<std::int64_t>::max(), 0, "9223Q", "9223,37Q"},
      {12345, -3, "12", "12,34"},
      {12345, 15, "12Tr", "12,34Md"},  // past the end of the short table only
      {12345, 40, "12Tr", "12,34o"},
  };
  for (const ShortNumberCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.num) + " with coefficient " + std::to_string(c.coefficient));
    EXPECT_EQ(Utilities::ShortenNumberToThousands(c.num, c.coefficient), c.toThousands);
    EXPECT_EQ(Utilities::ShortenNumber(c.num, c.coefficient), c.shortened);
  }
}

TEST(ConvertVersion, WeighsMajorMinorAndAddsTheRest) {
  const std::pair<const char*, int> cases[] = {
      {"1.0.22", 1022}, {"1.2", 1200}, {"1.0.30", 1030}, {"2.3.4.5", 2309}, {"7", 7000}, {"", 0},
  };
  for (const auto& [version, number] : cases) EXPECT_EQ(Utilities::ConvertVersion(version), number) << version;
}

TEST(ConvertVersion, NonNumericPartCountsAsZeroWithAWarning) {
  platform::LogCapture log;
  EXPECT_EQ(Utilities::ConvertVersion("1.x.3"), 1003);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "\"x\""));
}

TEST(Rank, SuffixFollowsTheRankBelowTwentyAndTheLastDigitFromTwentyOn) {
  const std::pair<int, const char*> cases[] = {
      {0, "0th"},   {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
      {13, "13th"}, {19, "19th"}, {20, "20th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {30, "30th"},
      {101, "101st"}, {112, "112nd"},
  };
  for (const auto& [rank, text] : cases) EXPECT_EQ(Extensions::Rank(rank), text);
}

TEST(Hex, WritesRoundedClampedChannelsWithoutAlpha) {
  EXPECT_EQ(Extensions::Hex(glm::vec4(1.0f, 0.5f, 0.0f, 0.2f)), "FF8000");  // 127.5 rounds to even 128
  // Values outside 0 to 1 are clamped to 00 and FF, and 0.0039 * 255 = 0.99 rounds up to 01.
  EXPECT_EQ(Extensions::Hex(glm::vec4(-0.3f, 1.7f, 0.0039f, 1.0f)), "00FF01");
  EXPECT_EQ(Extensions::Hex(glm::vec3(0.2f, 0.4f, 0.6f)), "336699");
}

TEST(Print, JoinsElementTextsWithDashes) {
  // The dash that joins and the minus sign of -1 stand side by side, which gives the double dash.
  EXPECT_EQ(Extensions::Print(std::vector<int>{3, -1, 20}), "3--1-20");
  EXPECT_EQ(Extensions::Print(std::vector<std::string>{"Gold", "Gem"}), "Gold-Gem");
  EXPECT_EQ(Extensions::Print(std::vector<float>{1.5f, 2.0f}), "1.5-2");
  EXPECT_EQ(Extensions::Print(std::vector<int>{}), "");
}

}  // namespace
}  // namespace Quillon
