#pragma once

#include <charconv>
#include <string>

namespace Quillon {

// The shortest decimal text that reads back as the same float ("1.5", "2", "0.03125"),
// as the player and the developer console see multipliers and factors.
inline std::string ShortestFloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace Quillon
