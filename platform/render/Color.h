#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace platform {

// A linear RGBA colour with components in 0..1, as the engine's colour type.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  // 0xRRGGBB, as designers write colours.
  static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
  }
  // "#RRGGBB" or "#RRGGBBAA"; empty for anything else.
  static std::optional<Color> ParseHtml(std::string_view text);

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color Scaled(float k) const { return {r * k, g * k, b * k, a}; }
  constexpr bool operator==(const Color&) const = default;

  glm::vec4 vec4() const { return {r, g, b, a}; }
  std::uint32_t ToRgba8() const;  // packed R,G,B,A bytes in memory order
};

Color Lerp(const Color& a, const Color& b, float t);

}  // namespace platform
