/*
 * Converts colours between float channels, hex text and packed bytes, and blends two of them.
 */
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Clamping comes before scaling, so out-of-range channels saturate instead of wrapping; 0.5 scales
// to 127.5 and rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::optional<Color> Color::ParseHtml(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 1 because six digits fill only three channels: "#FF8000" gives 1, 128/255, 0
  // and 1.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Red takes the lowest byte and alpha the highest, so opaque red packs to 0xff0000ff.
std::uint32_t Color::ToRgba8() const {
  return static_cast<std::uint32_t>(ToByte(r)) | static_cast<std::uint32_t>(ToByte(g)) << 8 |
         static_cast<std::uint32_t>(ToByte(b)) << 16 | static_cast<std::uint32_t>(ToByte(a)) << 24;
}

// t is not clamped; outside 0..1 the result extrapolates.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace platform
