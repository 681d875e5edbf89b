#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillon::detail {

// Upper-case hexadecimal without prefix or padding; a negative value reads as its
// 64-bit two's complement, as a long's hexadecimal text does.
inline std::string HexUpper(std::int64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  auto bits = static_cast<std::uint64_t>(value);
  std::string text;
  do {
    text.push_back(kDigits[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  std::reverse(text.begin(), text.end());
  return text;
}

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  // Bytes of UTF-8 sequences stay as they are, whatever the process locale.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace Quillon::detail
