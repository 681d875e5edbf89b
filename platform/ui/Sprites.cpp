/*
 * Paints the UI's stock pictures in code and hands them out as shared sprites. Each getter holds a
 * function-local static, so its lambda draws and packs the picture on the first call and later
 * calls return the same pointer. Inside a lambda the drawing order matters, because each shape is
 * composited over those before it.
 */
#include "platform/ui/Sprites.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/ui/VectorCanvas.h"

namespace platform {

namespace Sprites {

SpritePtr FromCanvas(const char* name, const VectorCanvas& canvas, glm::vec4 border) {
  return SpriteAtlas::Shared().Add(name, canvas.width(), canvas.height(), canvas.ToBytes(), border);
}

// Captures by value, so the paint can outlive this call. y0 and y1 must differ, as their
// difference is the divisor: from 16 to 92, a pixel at 54 gets an even mix.
VectorCanvas::Paint VerticalPaint(Color top, Color bottom, float y0, float y1) {
  return [=](glm::vec2 p) { return Lerp(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

SpritePtr White() {
  static const SpritePtr sprite = [] {
    VectorCanvas c(8, 8);
    c.Fill(VectorCanvas::RoundedRect(-1, -1, 10, 10, 0), Color::White());
    // A copy is edited because the atlas hands out const sprites; its own entry keeps the full uv
    // range.
    auto s = std::make_shared<Sprite>(*FromCanvas("White", c));
    // Sample the middle only, so filtering never reaches the neighbours.
    const glm::vec2 mid = (s->uvMin + s->uvMax) * 0.5f;
    s->uvMin = s->uvMax = mid;
    return SpritePtr(s);
  }();
  return sprite;
}

SpritePtr RoundedPanel() {
  static const SpritePtr sprite = [] {
    // Comes to 128: 60 pixels of margin and corner on each side, and 8 between them to stretch.
    const float margin = 20, radius = 40, size = 2 * (margin + radius) + 8;
    VectorCanvas c(static_cast<int>(size), static_cast<int>(size));
    const Path face = VectorCanvas::RoundedRect(margin, margin - 4, size - 2 * margin, size - 2 * margin, radius);
    c.Shadow(face, {0, 8}, 14, Color(0.08f, 0.04f, 0.2f, 0.38f));
    c.Fill(face, Color::White());
    const float b = margin + radius;
    return FromCanvas("RoundedPanel", c, {b, b, b, b});
  }();
  return sprite;
}

SpritePtr Button() {
  static const SpritePtr sprite = [] {
    // Comes to 108 by 118 pixels, the extra 10 rows being the lip that shows below the face.
    const float margin = 16, radius = 34, lip = 10, w = 2 * (margin + radius) + 8, h = w + lip;
    VectorCanvas c(static_cast<int>(w), static_cast<int>(h));
    const Path lipShape = VectorCanvas::RoundedRect(margin, margin + lip, w - 2 * margin, h - 2 * margin - lip, radius);
    const Path face = VectorCanvas::RoundedRect(margin, margin, w - 2 * margin, h - 2 * margin - lip, radius);
    c.Shadow(lipShape, {0, 6}, 10, Color(0.08f, 0.04f, 0.2f, 0.35f));
    c.Fill(lipShape, Color(0.68f, 0.68f, 0.72f, 1.0f));
    c.Fill(face, VerticalPaint(Color::White(), Color(0.9f, 0.9f, 0.92f, 1.0f), margin, h - margin - lip));
    c.Fill(VectorCanvas::RoundedRect(margin + 10, margin + 6, w - 2 * margin - 20, 16, 8), Color(1, 1, 1, 0.3f));
    const float side = margin + radius;
    // The bottom border includes the lip, so 50 above and 60 below leave 8 of the 118 rows to
    // stretch.
    return FromCanvas("Button", c, {side, side + lip, side, side});
  }();
  return sprite;
}

SpritePtr RoundedFrame() {
  static const SpritePtr sprite = [] {
    const float radius = 36, size = 2 * radius + 8;
    VectorCanvas c(static_cast<int>(size), static_cast<int>(size));
    // The stroke reaches 4 pixels either side of a line inset by 5, so it covers pixels 1 to 9 and
    // stays inside the canvas.
    c.Stroke(VectorCanvas::RoundedRect(5, 5, size - 10, size - 10, radius - 5), 8, Color::White(), true);
    return FromCanvas("RoundedFrame", c, {radius, radius, radius, radius});
  }();
  return sprite;
}

SpritePtr Circle() {
  static const SpritePtr sprite = [] {
    VectorCanvas c(128, 128);
    c.Fill(VectorCanvas::Circle({64, 64}, 62, 128), Color::White());
    return FromCanvas("Circle", c);
  }();
  return sprite;
}

SpritePtr SoftCircle() {
  static const SpritePtr sprite = [] {
    VectorCanvas c(128, 128);
    c.Fill(VectorCanvas::Circle({64, 64}, 63, 96), [](glm::vec2 p) {
      const float r = glm::length(p - glm::vec2(64, 64)) / 63.0f;
      const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      // Squaring softens the falloff: halfway out the alpha is 0.25, not 0.5.
      return Color(1, 1, 1, a * a);
    });
    return FromCanvas("SoftCircle", c);
  }();
  return sprite;
}

SpritePtr VerticalGradient() {
  static const SpritePtr sprite = [] {
    VectorCanvas c(8, 128);
    c.Fill(VectorCanvas::RoundedRect(-1, -1, 10, 130, 0), VerticalPaint(Color::White(), Color(0.78f, 0.8f, 0.86f, 1.0f), 0, 128));
    return FromCanvas("VerticalGradient", c);
  }();
  return sprite;
}

}  // namespace Sprites

}  // namespace platform
