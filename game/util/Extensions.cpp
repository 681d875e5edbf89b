/*
 * Implements the random direction, the nickname variations, the ordinal ranks and the hex colours.
 * AlterNickname makes its random draws in a fixed order and some only on certain branches, so
 * moving one changes the names that follow.
 */
#include "game/util/Extensions.h"

#include <cmath>

#include "game/util/HexText.h"
#include "game/util/Utilities.h"

namespace Quillon {

namespace {
const char* OrdinalSuffix(int rank) {
  // Ranks below 20 are looked up whole, so 12 finds no case and gets "th", while 22 is reduced to
  // 2 and gets "nd".
  const int key = rank < 20 ? rank : rank % 10;
  switch (key) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

int ColorByte(float channel) {
  // NaN would pass through the clamp unchanged, and converting it to int is undefined.
  if (std::isnan(channel)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(channel * 255.0f), 0.0f, 255.0f));
}
}  // namespace

glm::vec3 Extensions::Rand(const glm::vec3&) {
  static constexpr glm::vec3 kDirections[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
  return kDirections[platform::Random::Range(0, 4)];
}

std::string Extensions::AlterNickname(const std::string& nickname) {
  std::string name = nickname;
  if (name.find(' ') != std::string::npos) {
    const char joiner = Utilities::fiftyPercent() ? '-' : '_';
    std::replace(name.begin(), name.end(), ' ', joiner);
  }
  if (Utilities::fiftyPercent()) name = detail::LowerAscii(name);

  const float p = Utilities::possibility();
  // One draw picks the decoration: 0.05 gives brackets, 0.3 a number from 1 to 998, 0.6 a
  // punctuation mark, and 0.9 leaves the name as it is.
  if (p <= 0.1f) {
    name = Utilities::fiftyPercent() ? "(" + name + ")" : "[" + name + "]";
  } else if (p <= 0.5f) {
    name += std::to_string(platform::Random::Range(1, 999));
  } else if (p <= 0.7f) {
    const std::string mark = PickRandom(punctuation);
    name = Utilities::fiftyPercent() ? name + mark : mark + name;
  }
  return name;
}

std::string Extensions::Rank(int rank) { return std::to_string(rank) + OrdinalSuffix(rank); }

std::string Extensions::Hex(const glm::vec4& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Alpha is left out. A byte of 171 splits into 10 and 11 and is written "AB".
  for (const float channel : {color.r, color.g, color.b}) {
    const int value = ColorByte(channel);
    text += kDigits[value >> 4];
    text += kDigits[value & 0xF];
  }
  return text;
}

}  // namespace Quillon
