/*
 * Draws the game's icons from vector shapes and keeps each finished sprite for reuse. IconSprite
 * picks a drawing function by icon, lets it paint on a fresh 128 by 128 canvas, and caches the
 * result under the icon's index. Coordinates are canvas units with y growing downwards. Later
 * fills cover earlier ones, so each function works from back to front: shadow, dark lower edge,
 * body, then details and highlights. Reordering those calls changes the picture.
 */
#include "game/ui/GameSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/ui/Sprites.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon {

using platform::Color;
using platform::Path;
using platform::Sprites::VerticalPaint;
using platform::VectorCanvas;

namespace {

using V = glm::vec2;
constexpr float kPi = 3.14159265358979f;

// A factor below 1 darkens the colour and one above 1 brightens it, so related facets can share
// one hex value.
Color Shade(std::uint32_t hex, float k) { return Color::Hex(hex).Scaled(k); }

void Highlight(VectorCanvas& c, V center, V radii) {
  c.Fill(VectorCanvas::Ellipse(center, radii, 40), Color(1, 1, 1, 0.35f));
}

// Has to come before the shape's own fill, which then covers all but the part that sticks out
// below.
void DropShadow(VectorCanvas& c, const Path& shape) { c.Shadow(shape, {0, 5}, 7, Color(0.1f, 0.05f, 0.2f, 0.35f)); }

// Centred at y = 62 rather than 64 to leave room underneath: the face ends at 114, the darker disc
// 4 lower at 118, and the shadow lies below that. The strip of the lower disc that stays visible
// reads as the coin's thickness.
void Coin(VectorCanvas& c) {
  const V o(64, 62);
  DropShadow(c, VectorCanvas::Circle(o, 52));
  c.Fill(VectorCanvas::Circle(o + V(0, 4), 52), Color::Hex(0xd98a00));
  c.Fill(VectorCanvas::Circle(o, 52), Color::Hex(0xf5a800));
  c.Fill(VectorCanvas::Circle(o, 43), VerticalPaint(Color::Hex(0xffe46b), Color::Hex(0xffb81f), 20, 105));
  c.Stroke(VectorCanvas::Circle(o, 37, 60), 3, Color::Hex(0xe89b00), true);
  // The same star twice, the darker one 2 lower, makes the emblem look raised.
  c.Fill(VectorCanvas::Star(o + V(0, 2), 24, 11, 5), Color::Hex(0xe89400));
  c.Fill(VectorCanvas::Star(o, 24, 11, 5), Color::Hex(0xfff4c2));
  Highlight(c, o + V(-18, -22), V(14, 7));
}

// Draws a cut stone, either with a pointed crown (round) or with a flat top. The facets reuse the
// outline's corners, so they meet its edge exactly. They do not cover all of it: the areas left
// over show the base colour and act as further facets, so moving a corner means changing it in the
// outline and in each facet that uses it.
void FacetedGem(VectorCanvas& c, std::uint32_t base, std::uint32_t light, std::uint32_t dark, bool round) {
  const Path outline = round ? Path{{64, 14}, {100, 32}, {112, 62}, {64, 116}, {16, 62}, {28, 32}}
                             : Path{{40, 18}, {88, 18}, {114, 48}, {64, 114}, {14, 48}};
  DropShadow(c, outline);
  c.Fill(outline, Color::Hex(base));
  if (round) {
    c.Fill(Path{{28, 32}, {64, 14}, {100, 32}, {64, 46}}, Color::Hex(light));
    c.Fill(Path{{16, 62}, {28, 32}, {64, 46}, {40, 62}}, Shade(light, 0.92f));
    c.Fill(Path{{64, 116}, {40, 62}, {88, 62}}, Color::Hex(dark));
    c.Fill(Path{{112, 62}, {100, 32}, {64, 46}, {88, 62}}, Shade(base, 0.85f));
  } else {
    c.Fill(Path{{40, 18}, {88, 18}, {76, 48}, {52, 48}}, Color::Hex(light));
    c.Fill(Path{{14, 48}, {40, 18}, {52, 48}}, Shade(light, 0.9f));
    c.Fill(Path{{52, 48}, {76, 48}, {64, 114}}, Shade(base, 1.1f));
    c.Fill(Path{{76, 48}, {114, 48}, {64, 114}}, Color::Hex(dark));
  }
  // Shared by both cuts, so it has to fit inside either outline. On the round one its corner (44,
  // 24) lies exactly on the edge from (28, 32) to (64, 14).
  c.Fill(Path{{44, 24}, {58, 24}, {48, 40}}, Color(1, 1, 1, 0.7f));
}

// The ribbon's two bands go first and run down to y = 56, while the disc starts at 80 - 40 = 40,
// so their lower ends vanish behind the medal.
void DrawMedal(VectorCanvas& c, std::uint32_t face, std::uint32_t rim, std::uint32_t ribbon) {
  c.Fill(Path{{30, 6}, {56, 6}, {72, 56}, {46, 56}}, Color::Hex(ribbon));
  c.Fill(Path{{72, 6}, {98, 6}, {82, 56}, {56, 56}}, Shade(ribbon, 0.8f));
  const V o(64, 80);
  DropShadow(c, VectorCanvas::Circle(o, 40));
  c.Fill(VectorCanvas::Circle(o + V(0, 3), 40), Shade(rim, 0.8f));
  c.Fill(VectorCanvas::Circle(o, 40), Color::Hex(rim));
  c.Fill(VectorCanvas::Circle(o, 32), VerticalPaint(Shade(face, 1.15f), Color::Hex(face), 50, 110));
  c.Fill(VectorCanvas::Star(o + V(0, 2.5f), 19, 8.5f, 5), Shade(rim, 0.55f).WithAlpha(0.5f));
  c.Fill(VectorCanvas::Star(o, 19, 8.5f, 5), Color::White());
  Highlight(c, o + V(-14, -18), V(10, 5));
}

// Traces a shield around o, scaled by s: the bottom from left to right, then the right shoulder,
// the top point and the left shoulder.
Path ShieldPath(V o, float s) {
  Path p;
  for (int i = 0; i <= 20; ++i) {  // the rounded bottom point
    const float t = static_cast<float>(i) / 20.0f;
    const float x = (t - 0.5f) * 2.0f;
    // With o = (64, 64) and s = 1, the middle (x = 0) gives 60 - 6 + 8 = 62, so the tip is at y =
    // 126. The ends (x = -1 and 1) give 60 - 52 + 8 = 16, so the sides start at y = 80. The
    // squared term bends the lines between them slightly.
    p.push_back(o + V(x * 44 * s, (60 - 40 * (1 - x * x) * 0.15f) * s - std::abs(x) * 52 * s + 8 * s));
  }
  p.push_back(o + V(44 * s, -44 * s));
  p.push_back(o + V(0, -54 * s));
  p.push_back(o + V(-44 * s, -44 * s));
  return p;
}

void ShieldIcon(VectorCanvas& c) {
  const V o(64, 64);
  const Path outer = ShieldPath(o, 1.0f);
  DropShadow(c, outer);
  c.Fill(outer, Color::Hex(0x1f5fd6));
  // The smaller copy leaves the darker outer shield visible as a rim, about 8 wide at the sides.
  c.Fill(ShieldPath(o + V(0, 2), 0.82f), VerticalPaint(Color::Hex(0x7cc0ff), Color::Hex(0x3d8bff), 15, 110));
  // A faint white over the left half only, ending at x = 64, suggests a ridge down the middle.
  c.Fill(Path{{64, 18}, {64, 104}, {40, 86}, {30, 34}}, Color(1, 1, 1, 0.18f));
  c.Fill(VectorCanvas::Star(o + V(0, 2), 20, 9, 5), Color::White());
}

void Bolt(VectorCanvas& c) {
  const Path bolt = {{74, 8}, {26, 70}, {58, 70}, {46, 120}, {102, 50}, {68, 50}, {86, 8}};
  DropShadow(c, bolt);
  // The copy 4 lower is painted first and peeks out beneath the bolt as its edge. The tip at y =
  // 120 becomes 124, still inside the canvas.
  c.Fill(VectorCanvas::Transformed(bolt, {0, 4}), Color::Hex(0xe07000));
  c.Fill(bolt, VerticalPaint(Color::Hex(0xfff176), Color::Hex(0xffa000), 8, 120));
  c.Fill(Path{{74, 14}, {36, 64}, {48, 64}, {80, 14}}, Color(1, 1, 1, 0.45f));
}

void Gear(VectorCanvas& c) {
  Path gear;
  const V o(64, 64);
  for (int i = 0; i < 48; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 48.0f;
    // Three points in a row share a radius, so 48 points make 48 / 6 = 8 teeth. Points 0 to 2 lie
    // at radius 44 and points 3 to 5 at 56; the step between them, 7.5 degrees wide, forms the
    // sloping flank. The point count has to stay a multiple of 6 for the teeth to close evenly.
    const int tooth = (i / 3) % 2;
    const float r = tooth ? 56.0f : 44.0f;
    gear.push_back(o + V(std::cos(a), std::sin(a)) * r);
  }
  DropShadow(c, gear);
  c.Fill(VectorCanvas::Transformed(gear, {0, 4}), Color::Hex(0x5d6a8a));
  c.Fill(gear, VerticalPaint(Color::Hex(0xd7def0), Color::Hex(0x9aa7c7), 8, 120));
  c.Fill(VectorCanvas::Circle(o, 22), Color::Hex(0x5d6a8a));
  c.Fill(VectorCanvas::Circle(o, 14), Color::Hex(0xeef2ff));
}

void Trophy(VectorCanvas& c) {
  const Color gold = Color::Hex(0xffc21a);
  Path cup;
  for (int i = 0; i <= 24; ++i) {
    // As y grows downwards, angles from 0 to pi trace the lower half circle: from (100, 52)
    // through (64, 88) to (28, 52). The two corners added afterwards take the outline up the left
    // side and across the rim.
    const float a = kPi * static_cast<float>(i) / 24.0f;
    cup.push_back(V(64 + std::cos(a) * 36, 52 + std::sin(a) * 36));
  }
  cup.push_back({28, 14});
  cup.push_back({100, 14});
  DropShadow(c, cup);
  // The handles are stroked before the cup, whose fill hides their inner ends.
  c.Stroke(Path{{30, 26}, {14, 30}, {16, 50}, {34, 62}}, 8, Shade(0xffc21a, 0.8f));
  c.Stroke(Path{{98, 26}, {114, 30}, {112, 50}, {94, 62}}, 8, Shade(0xffc21a, 0.8f));
  c.Fill(cup, VerticalPaint(Color::Hex(0xffe680), gold, 14, 88));
  // The stem starts 2 above the cup's lowest point and ends 2 below the top of the base, so no gap
  // opens between the three.
  c.Fill(VectorCanvas::RoundedRect(56, 86, 16, 16, 3), Shade(0xffc21a, 0.85f));
  c.Fill(VectorCanvas::RoundedRect(36, 100, 56, 18, 6), Color::Hex(0xa05a2c));
  c.Fill(VectorCanvas::RoundedRect(44, 104, 40, 8, 3), Color::Hex(0xffd54f));
  c.Fill(VectorCanvas::Star({64, 46}, 15, 7, 5), Color::Hex(0xfff8d0));
  Highlight(c, {44, 30}, {7, 12});
}

void AchievementBadge(VectorCanvas& c) {
  // The ribbon tails start at y = 70, behind the hexagon that is painted over them.
  c.Fill(Path{{38, 70}, {58, 70}, {50, 122}, {38, 110}, {26, 118}}, Color::Hex(0xff4f6d));
  c.Fill(Path{{70, 70}, {90, 70}, {102, 118}, {90, 110}, {78, 122}}, Color::Hex(0xd93654));
  const Path hex = VectorCanvas::RegularPolygon({64, 54}, 46, 6, kPi / 6);
  DropShadow(c, hex);
  c.Fill(VectorCanvas::Transformed(hex, {0, 4}), Color::Hex(0x5b2bb5));
  c.Fill(hex, VerticalPaint(Color::Hex(0xb48cff), Color::Hex(0x7a46ec), 8, 100));
  c.Fill(VectorCanvas::Star({64, 56}, 26, 11, 5), Color::Hex(0xffd23f));
  Highlight(c, {44, 30}, {12, 6});
}

void CalendarIcon(VectorCanvas& c) {
  const Path body = VectorCanvas::RoundedRect(14, 18, 100, 98, 16);
  DropShadow(c, body);
  c.Fill(body, Color::Hex(0xf4f6ff));
  c.Fill(VectorCanvas::RoundedRect(14, 18, 100, 34, 16), Color::Hex(0xff4d5e));
  // Squares off the rounded lower corners of the red strip, so that it meets the page in a
  // straight line at y = 52.
  c.Fill(Path{{14, 40}, {114, 40}, {114, 52}, {14, 52}}, Color::Hex(0xff4d5e));
  for (int x = 0; x < 2; ++x) c.Fill(VectorCanvas::RoundedRect(36.0f + 48.0f * static_cast<float>(x), 8, 10, 24, 5), Color::Hex(0x59607a));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      // A fixed decoration, the cell at (66, 77), and not tied to the actual date.
      const bool today = row == 1 && col == 2;
      c.Fill(VectorCanvas::RoundedRect(24.0f + 21.0f * static_cast<float>(col), 60.0f + 17.0f * static_cast<float>(row), 15, 12, 3),
             today ? Color::Hex(0x3d8bff) : Color::Hex(0xc9cfe6));
    }
}

void Bag(VectorCanvas& c) {
  // The handle's ends reach y = 46, just below the bag's top edge at 44, and are covered when the
  // bag is filled.
  c.Stroke(Path{{44, 46}, {44, 28}, {52, 16}, {76, 16}, {84, 28}, {84, 46}}, 9, Color::Hex(0x9c4a12));
  const Path bag = {{20, 44}, {108, 44}, {116, 116}, {12, 116}};
  DropShadow(c, bag);
  c.Fill(bag, VerticalPaint(Color::Hex(0xffb74d), Color::Hex(0xff7a1a), 44, 116));
  // The band follows the slanting sides: 12 below the top, the left side has moved out by 8 * 12 /
  // 72, about 1.3, hence x = 19.
  c.Fill(Path{{20, 44}, {108, 44}, {109, 56}, {19, 56}}, Color(1, 1, 1, 0.35f));
  c.Fill(VectorCanvas::Star({64, 86}, 18, 8, 5), Color::White());
}

void LockIcon(VectorCanvas& c) {
  Path shackle;
  for (int i = 0; i <= 20; ++i) {
    // Angles from pi to 2 pi give the upper half circle, from (38, 52) over (64, 26) to (90, 52).
    const float a = kPi + kPi * static_cast<float>(i) / 20.0f;
    shackle.push_back(V(64 + std::cos(a) * 26, 52 + std::sin(a) * 26));
  }
  // The arc begins on the left, so the left leg goes in front of it and the right leg at the end.
  // Both reach y = 64, below the body's top at 56, and so disappear into the lock.
  shackle.insert(shackle.begin(), V(38, 64));
  shackle.push_back(V(90, 64));
  c.Stroke(shackle, 12, Color::Hex(0x8e99b5));
  const Path body = VectorCanvas::RoundedRect(22, 56, 84, 64, 14);
  DropShadow(c, body);
  c.Fill(VectorCanvas::Transformed(body, {0, 4}), Color::Hex(0xc77800));
  c.Fill(body, VerticalPaint(Color::Hex(0xffd54f), Color::Hex(0xffa000), 56, 120));
  c.Fill(VectorCanvas::Circle({64, 82}, 9), Color::Hex(0x6b3d00));
  c.Fill(Path{{59, 84}, {69, 84}, {66, 102}, {62, 102}}, Color::Hex(0x6b3d00));
}

void StarIcon(VectorCanvas& c) {
  const Path star = VectorCanvas::Star({64, 68}, 56, 25, 5);
  DropShadow(c, star);
  c.Fill(VectorCanvas::Transformed(star, {0, 4}), Color::Hex(0xe08a00));
  c.Fill(star, VerticalPaint(Color::Hex(0xfff176), Color::Hex(0xffb300), 10, 120));
  c.Fill(VectorCanvas::Star({56, 58}, 16, 7, 5), Color(1, 1, 1, 0.4f));
}

void VideoIcon(VectorCanvas& c) {
  const Path body = VectorCanvas::RoundedRect(10, 26, 108, 78, 20);
  DropShadow(c, body);
  c.Fill(VectorCanvas::Transformed(body, {0, 4}), Color::Hex(0x6a1fb0));
  c.Fill(body, VerticalPaint(Color::Hex(0xc77dff), Color::Hex(0x8f3cf0), 26, 104));
  // The triangle runs from 44 to 86, centred on y = 65 like the body, which spans 26 to 104.
  c.Fill(Path{{52, 44}, {88, 65}, {52, 86}}, Color::White());
  Highlight(c, {34, 38}, {14, 5});
}

void CloseIcon(VectorCanvas& c) {
  const Path disc = VectorCanvas::Circle({64, 62}, 52);
  DropShadow(c, disc);
  c.Fill(VectorCanvas::Circle({64, 66}, 52), Color::Hex(0xb3122f));
  c.Fill(disc, VerticalPaint(Color::Hex(0xff6b81), Color::Hex(0xf0284a), 10, 114));
  c.Stroke(Path{{42, 40}, {86, 84}}, 16, Color::White());
  c.Stroke(Path{{86, 40}, {42, 84}}, 16, Color::White());
}

// Two round creatures side by side: the ones still in the match.
void PlayersIcon(VectorCanvas& c) {
  // Every size is a share of the radius, so both creatures keep the same face. The pupils sit 0.03
  // r to the right of and below the centres of the eyes, about 1 unit at r = 38, which makes both
  // look the same way.
  auto creature = [&c](V at, float r, Color top, Color bottom) {
    const Path body = VectorCanvas::Circle(at, r);
    DropShadow(c, body);
    c.Fill(body, VerticalPaint(top, bottom, at.y - r, at.y + r));
    c.Fill(VectorCanvas::Circle(at + V(-r * 0.35f, -r * 0.15f), r * 0.2f), Color::White());
    c.Fill(VectorCanvas::Circle(at + V(r * 0.35f, -r * 0.15f), r * 0.2f), Color::White());
    c.Fill(VectorCanvas::Circle(at + V(-r * 0.32f, -r * 0.12f), r * 0.09f), Color::Hex(0x1c2352));
    c.Fill(VectorCanvas::Circle(at + V(r * 0.38f, -r * 0.12f), r * 0.09f), Color::Hex(0x1c2352));
  };
  // The smaller one is drawn first and ends up partly behind the other.
  creature({84, 58}, 30, Color::Hex(0xff8a9e), Color::Hex(0xe0284a));
  creature({48, 72}, 38, Color::Hex(0x9be86a), Color::Hex(0x3fae4f));
}

void TicketIcon(VectorCanvas& c) {
  Path t;
  // Appends 11 points of a half circle of radius 12, starting at the given angle. The reversals
  // after each call count on exactly those 11.
  auto notch = [&](V center, float from) {
    for (int i = 0; i <= 10; ++i) {
      const float a = from + kPi * static_cast<float>(i) / 10.0f;
      t.push_back(center + V(std::cos(a), std::sin(a)) * 12.0f);
    }
  };
  t.push_back({10, 30});
  t.push_back({118, 30});
  notch({118, 64}, -kPi * 0.5f + kPi);  // inward on the right
  // The half circle was added from (118, 76) up through (106, 64) to (118, 52), but the outline is
  // travelling down this side. Reversing it keeps the path from crossing itself.
  std::reverse(t.end() - 11, t.end());
  t.push_back({118, 98});
  t.push_back({10, 98});
  notch({10, 64}, kPi * 0.5f + kPi);
  // The same on the left, where the outline travels up: the notch has to run from (10, 76) to (10,
  // 52).
  std::reverse(t.end() - 11, t.end());
  DropShadow(c, t);
  c.Fill(VectorCanvas::Transformed(t, {0, 4}), Color::Hex(0xc2185b));
  c.Fill(t, VerticalPaint(Color::Hex(0xff8ab3), Color::Hex(0xff4081), 30, 98));
  for (int i = 0; i < 5; ++i) c.Fill(VectorCanvas::RoundedRect(84, 36.0f + 12.0f * static_cast<float>(i), 4, 7, 2), Color(1, 1, 1, 0.7f));
  c.Fill(VectorCanvas::Star({50, 64}, 20, 9, 5), Color::White());
}

void CardIcon(VectorCanvas& c) {
  // The card is built around the origin so that it turns about its own middle before being moved
  // into place.
  const Path back = VectorCanvas::Transformed(VectorCanvas::RoundedRect(-34, -48, 68, 96, 12), {70, 66}, 1, 0.22f);
  const Path card = VectorCanvas::Transformed(VectorCanvas::RoundedRect(-34, -48, 68, 96, 12), {56, 62}, 1, -0.12f);
  DropShadow(c, card);
  c.Fill(back, Color::Hex(0x4f7cff));
  c.Fill(card, Color::Hex(0xffffff));
  // Uses the same offset and angle as the white card, so the inset stays parallel to it and leaves
  // an even border of 6. A change to one has to be made to both.
  c.Fill(VectorCanvas::Transformed(VectorCanvas::RoundedRect(-28, -42, 56, 84, 9), {56, 62}, 1, -0.12f),
         VerticalPaint(Color::Hex(0xb388ff), Color::Hex(0x7c4dff), 14, 110));
  c.Fill(VectorCanvas::Circle({56, 60}, 18), Color::Hex(0x8be04e));
  c.Fill(VectorCanvas::Circle({50, 56}, 5), Color::White());
  c.Fill(VectorCanvas::Circle({62, 56}, 5), Color::White());
}

}  // namespace

// Gives the name under which an icon's sprite is created, or "None" for a value out of range. The
// names are matched by position, so they must stay in the order of the Icon values; a missing one
// would leave a null pointer at the end.
const char* IconName(Icon icon) {
  static constexpr std::array<const char*, static_cast<int>(Icon::Count)> names = {
      "GoldCoin", "Gem",    "Ruby",     "Ticket",       "Card",     "MedalGold", "MedalSilver",
      "MedalBronze", "Shield", "Speed", "Settings", "Leagues", "Achievements", "Calendar",
      "Shop",     "Lock",   "Star",     "Video",        "Close",    "Players"};
  const int i = static_cast<int>(icon);
  return i >= 0 && i < static_cast<int>(Icon::Count) ? names[static_cast<std::size_t>(i)] : "None";
}

namespace GameSprites {

platform::SpritePtr IconSprite(Icon icon) {
  static std::array<platform::SpritePtr, static_cast<int>(Icon::Count)> cache;
  const int i = static_cast<int>(icon);
  // Checked before the cache is indexed. Icon::Count is out of range too and gets the plain white
  // sprite, as does a negative value.
  if (i < 0 || i >= static_cast<int>(Icon::Count)) return platform::Sprites::White();
  // Held by reference, so the assignment at the end fills the cache entry itself and the next
  // request returns the same sprite without drawing.
  platform::SpritePtr& slot = cache[static_cast<std::size_t>(i)];
  if (slot) return slot;
  VectorCanvas c(128, 128);
  // A new icon needs a case here as well as a name; without one, an empty canvas would be turned
  // into a sprite and cached.
  switch (icon) {
    case Icon::GoldCoin: Coin(c); break;
    // The colours are base, light and dark; the flag chooses the cut, so gem and ruby differ in
    // shape as well as in colour.
    case Icon::Gem: FacetedGem(c, 0x2ed47a, 0x9dffc9, 0x12965a, false); break;
    case Icon::Ruby: FacetedGem(c, 0xf0284a, 0xff9aae, 0xa10f2b, true); break;
    case Icon::Ticket: TicketIcon(c); break;
    case Icon::Card: CardIcon(c); break;
    case Icon::MedalGold: DrawMedal(c, 0xffc21a, 0xe69500, 0xff4f6d); break;
    case Icon::MedalSilver: DrawMedal(c, 0xd5dbe8, 0x9aa5bd, 0x3d8bff); break;
    case Icon::MedalBronze: DrawMedal(c, 0xe59a62, 0xb0652e, 0x2ec27e); break;
    case Icon::Shield: ShieldIcon(c); break;
    case Icon::Speed: Bolt(c); break;
    case Icon::Settings: Gear(c); break;
    case Icon::Leagues: Trophy(c); break;
    case Icon::Achievements: AchievementBadge(c); break;
    case Icon::Calendar: CalendarIcon(c); break;
    case Icon::Shop: Bag(c); break;
    case Icon::Lock: LockIcon(c); break;
    case Icon::Star: StarIcon(c); break;
    case Icon::Video: VideoIcon(c); break;
    case Icon::Close: CloseIcon(c); break;
    case Icon::Players: PlayersIcon(c); break;
    case Icon::Count: break;
  }
  slot = platform::Sprites::FromCanvas(IconName(icon), c);
  return slot;
}

}  // namespace GameSprites

}  // namespace Quillon
