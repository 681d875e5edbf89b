/*
 * Draws the power bar's badge and fill in four colour sets and keeps each finished picture for
 * later calls. Badge and Fill each own a static cache indexed by the PowerColor value; Cached
 * calls the matching Draw function only when that slot is still empty.
 */
#include "game/ui/HudSprites.h"

#include <array>
#include <string>

#include "platform/render/Color.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon {

using platform::Color;
using platform::VectorCanvas;

namespace {

struct Palette {
  std::uint32_t light, base, rim;
};

Palette PaletteOf(PowerColor color) {
  switch (color) {
    case PowerColor::Weaker: return {0x8dff9e, 0x2fcf5a, 0x167a34};
    case PowerColor::Neutral: return {0x9fd2ff, 0x3d8bff, 0x1c4fa8};
    case PowerColor::Stronger: return {0xff9aa8, 0xff3b5c, 0xa3122e};
    case PowerColor::Player: return {0xfff08a, 0xffc21a, 0xb36b00};
  }
  // Reached only by a value outside the enumerators; answers greys.
  return {0xffffff, 0xdddddd, 0x888888};
}

// Must equal the number of PowerColor values, which run from 0 without gaps and serve as cache
// indexes.
constexpr std::size_t kColors = 4;

platform::SpritePtr DrawBadge(PowerColor color) {
  const Palette p = PaletteOf(color);
  VectorCanvas c(96, 96);
  const glm::vec2 o(48, 46);
  c.Shadow(VectorCanvas::Circle(o, 40), {0, 4}, 5, Color(0.05f, 0.05f, 0.2f, 0.45f));
  c.Fill(VectorCanvas::Circle(o, 42), Color::White());
  c.Fill(VectorCanvas::Circle(o, 37), Color::Hex(p.rim));
  // The face sits 2 units off the rim's centre: it spans y 11 to 77 inside the rim's 9 to 83, so
  // the rim shows 2 units on one side and 6 on the other.
  c.Fill(VectorCanvas::Circle(o + glm::vec2(0, -2), 33),
         platform::Sprites::VerticalPaint(Color::Hex(p.light), Color::Hex(p.base), 14, 70));
  c.Fill(VectorCanvas::Ellipse(o + glm::vec2(-10, -18), {14, 7}, 40), Color(1, 1, 1, 0.4f));
  return platform::Sprites::FromCanvas(("HudBadge-" + std::to_string(static_cast<int>(color))).c_str(), c);
}

platform::SpritePtr DrawFill(PowerColor color) {
  const Palette p = PaletteOf(color);
  VectorCanvas c(64, 40);
  c.Fill(VectorCanvas::RoundedRect(0, 0, 64, 40, 14), Color::Hex(p.rim));
  // The face is 36 of the 40 units high, leaving a 4-unit strip of rim colour along one edge.
  c.Fill(VectorCanvas::RoundedRect(0, 0, 64, 36, 14),
         platform::Sprites::VerticalPaint(Color::Hex(p.light), Color::Hex(p.base), 0, 30));
  c.Fill(VectorCanvas::RoundedRect(8, 5, 48, 9, 4.5f), Color(1, 1, 1, 0.45f));
  // The 16-unit borders enclose the corner radius of 14, so slicing stretches only the middle 32 ×
  // 8 and the corners keep their shape.
  return platform::Sprites::FromCanvas(("HudFill-" + std::to_string(static_cast<int>(color))).c_str(), c,
                                       glm::vec4(16, 16, 16, 16));
}

template <class Draw>
platform::SpritePtr Cached(std::array<platform::SpritePtr, kColors>& cache, PowerColor color, Draw draw) {
  const auto i = static_cast<std::size_t>(color);
  // A negative value turns into a huge index in the cast, so this one test covers both ends.
  if (i >= kColors) return platform::Sprites::White();
  if (!cache[i]) cache[i] = draw(color);
  return cache[i];
}

}  // namespace

namespace HudSprites {

platform::SpritePtr Badge(PowerColor color) {
  static std::array<platform::SpritePtr, kColors> cache;
  return Cached(cache, color, DrawBadge);
}

platform::SpritePtr Fill(PowerColor color) {
  static std::array<platform::SpritePtr, kColors> cache;
  return Cached(cache, color, DrawFill);
}

}  // namespace HudSprites

}  // namespace Quillon
