#include "game/ui/CharacterPortrait.h"

#include <algorithm>
#include <map>
#include <string>

#include "game/arena/CreatureModel.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon::CharacterPortrait {

namespace {
using platform::Color;
using platform::Path;
using platform::VectorCanvas;
using V = glm::vec2;

void Draw(VectorCanvas& c, const CreatureLook& look) {
  const V o(80, 92);
  const float rx = 54;
  const float ry = 54 * std::min(1.25f, std::max(0.85f, look.stretch));
  const Color outline = look.body.Scaled(0.62f);
  // Ears and horns sit behind the body.
  if (look.ears == EarStyle::Round) {
    for (const float side : {-1.0f, 1.0f}) {
      c.Fill(VectorCanvas::Circle(o + V(side * 38, -ry + 6), 17), outline);
      c.Fill(VectorCanvas::Circle(o + V(side * 38, -ry + 6), 13), look.accent);
    }
  } else if (look.ears == EarStyle::Pointy || look.ears == EarStyle::Long) {
    const float h = look.ears == EarStyle::Long ? 46 : 30;
    for (const float side : {-1.0f, 1.0f})
      c.Fill(Path{o + V(side * 18, -ry + 14), o + V(side * 46, -ry - h + 16), o + V(side * 48, -ry + 26)}, look.accent);
  }
  for (int i = 0; i < look.horns; ++i) {
    const float x = look.horns == 1 ? 0.0f : (i == 0 ? -22.0f : 22.0f);
    c.Fill(Path{o + V(x - 9, -ry + 8), o + V(x, -ry - 22), o + V(x + 9, -ry + 8)}, Color::Hex(0xfff3d6));
  }
  c.Shadow(VectorCanvas::Ellipse(o, V(rx, ry)), {0, 5}, 7, Color(0.1f, 0.05f, 0.2f, 0.35f));
  c.Fill(VectorCanvas::Ellipse(o, V(rx + 4, ry + 4)), outline);
  c.Fill(VectorCanvas::Ellipse(o, V(rx, ry)),
         platform::Sprites::VerticalPaint(look.body.Scaled(1.15f), look.body.Scaled(0.88f), o.y - ry, o.y + ry));
  c.Fill(VectorCanvas::Ellipse(o + V(0, ry * 0.38f), V(rx * 0.62f, ry * 0.5f)), look.belly);
  // Eyes.
  const float eye = look.bigEyes ? 13 : 9;
  for (const float side : {-1.0f, 1.0f}) {
    const V e = o + V(side * 20, -ry * 0.22f);
    c.Fill(VectorCanvas::Circle(e, eye), Color::White());
    c.Fill(VectorCanvas::Circle(e + V(side * 2, 2), eye * 0.55f), Color::Hex(0x2b2140));
    c.Fill(VectorCanvas::Circle(e + V(side * 2 - 3, -2), eye * 0.2f), Color::White());
  }
  // Mouth, with fangs for the fierce ones.
  c.Stroke(Path{o + V(-12, ry * 0.12f), o + V(0, ry * 0.2f), o + V(12, ry * 0.12f)}, 4, Color::Hex(0x2b2140));
  if (look.fangs)
    for (const float side : {-1.0f, 1.0f})
      c.Fill(Path{o + V(side * 8 - 4, ry * 0.15f), o + V(side * 8, ry * 0.3f), o + V(side * 8 + 4, ry * 0.16f)},
             Color::White());
  if (look.crown) {
    const V b = o + V(0, -ry - 2);
    c.Fill(Path{b + V(-26, 6), b + V(-26, -16), b + V(-13, -4), b + V(0, -22), b + V(13, -4), b + V(26, -16),
                b + V(26, 6)},
           Color::Hex(0xffc21a));
  }
  c.Fill(VectorCanvas::Ellipse(o + V(-22, -ry * 0.62f), V(14, 7)), Color(1, 1, 1, 0.35f));
}
}  // namespace

platform::SpritePtr Sprite(int level) {
  static std::map<int, platform::SpritePtr> cache;
  platform::SpritePtr& slot = cache[level];
  if (slot) return slot;
  VectorCanvas c(160, 160);
  Draw(c, CreatureLooks::Variant(level));
  const std::string name = "Character-" + std::to_string(level);
  slot = platform::Sprites::FromCanvas(name.c_str(), c);
  return slot;
}

}  // namespace Quillon::CharacterPortrait
