/*
 * Supplies the calendar's pictures, drawing the chests and stamps in code and borrowing the game's
 * icons for the other rewards. Chest and Stamp paint on a 128 by 128 canvas, and Drawn turns that
 * canvas into a named sprite. The drawn sprites are function statics, so each is painted once, on
 * first request, and shared from then on.
 */
#include "game/ui/DailyRewardSprites.h"

#include "game/ui/GameSprites.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/VectorCanvas.h"

namespace Quillon::DailyRewardSprites {

using platform::Color;
using platform::Path;
using platform::VectorCanvas;
using platform::Sprites::VerticalPaint;

namespace {
// Later fills cover earlier ones, so the order matters: shadow, glow, body, lid, straps, lock and
// finally the highlight. All coordinates assume the 128 unit canvas made by Drawn.
void Chest(VectorCanvas& c, std::uint32_t wood, std::uint32_t band, std::uint32_t glow) {
  const Path body = VectorCanvas::RoundedRect(14, 54, 100, 60, 10);
  c.Shadow(body, {0, 5}, 7, Color(0.1f, 0.05f, 0.2f, 0.35f));
  // The glow spans y 24 to 76, but the body and lid painted after it leave only the part above the
  // lid's edge at 34 in view.
  c.Fill(VectorCanvas::Ellipse({64, 50}, {44, 26}), Color::Hex(glow, 0.85f));
  c.Fill(body, VerticalPaint(Color::Hex(wood).Scaled(1.15f), Color::Hex(wood).Scaled(0.8f), 54, 114));
  c.Fill(VectorCanvas::RoundedRect(10, 34, 108, 30, 12), VerticalPaint(Color::Hex(wood).Scaled(1.3f),
                                                                       Color::Hex(wood), 34, 64));
  // Each strap is 14 wide around its centre, so x = 30 covers 23 to 37, and runs from the lid's
  // top at 34 to the body's bottom at 114.
  for (float x : {30.0f, 90.0f}) c.Fill(VectorCanvas::RoundedRect(x - 7, 34, 14, 80, 4), Color::Hex(band));
  c.Fill(VectorCanvas::RoundedRect(52, 56, 24, 28, 6), Color::Hex(band));
  c.Fill(VectorCanvas::Circle({64, 68}, 5), Color::Hex(wood).Scaled(0.6f));
  c.Fill(VectorCanvas::Ellipse({44, 42}, {18, 5}), Color(1, 1, 1, 0.35f));
}

// Takes a plain function pointer, so the lambdas passed in must not capture anything.
platform::SpritePtr Drawn(const char* name, void (*draw)(VectorCanvas&)) {
  VectorCanvas c(128, 128);
  draw(c);
  return platform::Sprites::FromCanvas(name, c);
}

void Stamp(VectorCanvas& c, std::uint32_t ink, bool tick) {
  const Path ring = VectorCanvas::Circle({64, 64}, 56);
  c.Shadow(ring, {0, 4}, 6, Color(0.1f, 0.05f, 0.2f, 0.3f));
  c.Fill(ring, Color::Hex(ink));
  // A stroke 4 wide at radius 46 covers 44 to 48, leaving a rim of ink out to 56.
  c.Stroke(VectorCanvas::Circle({64, 64}, 46), 4, Color(1, 1, 1, 0.7f), true);
  if (tick)
    c.Stroke(Path{{38, 66}, {56, 84}, {92, 44}}, 14, Color::White());
  else
    for (const Path& stroke : {Path{{42, 42}, {86, 86}}, Path{{86, 42}, {42, 86}}}) c.Stroke(stroke, 14, Color::White());
}
}  // namespace

platform::SpritePtr Icon(DailyRewardType type) {
  // Both chests are drawn on the first call, whatever type it asks for.
  static const platform::SpritePtr goldChest =
      Drawn("DailyReward-GoldChest", [](VectorCanvas& c) { Chest(c, 0xc0702a, 0xffc21a, 0xffe46b); });
  static const platform::SpritePtr gemChest =
      Drawn("DailyReward-GemChest", [](VectorCanvas& c) { Chest(c, 0x7a46ec, 0x2ed47a, 0x9dffc9); });
  switch (type) {
    case DailyRewardType::GoldChest: return goldChest;
    case DailyRewardType::GemChest: return gemChest;
    // Inside this namespace Icon names the function, so the enum has to be written as
    // Quillon::Icon.
    case DailyRewardType::CharacterCard: return GameSprites::IconSprite(Quillon::Icon::Card);
    case DailyRewardType::MatchGemEarnings:
    case DailyRewardType::MergeGemEarnings: return GameSprites::IconSprite(Quillon::Icon::Gem);
    case DailyRewardType::BonusDuration: return GameSprites::IconSprite(Quillon::Icon::Star);
    case DailyRewardType::SpeedBoostDuration: return GameSprites::IconSprite(Quillon::Icon::Speed);
    case DailyRewardType::ShieldDuration: return GameSprites::IconSprite(Quillon::Icon::Shield);
    case DailyRewardType::SpecialEnvironment: return GameSprites::IconSprite(Quillon::Icon::Shop);
    case DailyRewardType::None: break;
  }
  // None, or a value outside the enum, gets the plain white sprite, not a null pointer.
  return platform::Sprites::White();
}

platform::SpritePtr ExpiredStamp() {
  static const platform::SpritePtr sprite = Drawn("DailyReward-Expired", [](VectorCanvas& c) { Stamp(c, 0xff4f6d, false); });
  return sprite;
}

platform::SpritePtr ClaimedStamp() {
  static const platform::SpritePtr sprite = Drawn("DailyReward-Claimed", [](VectorCanvas& c) { Stamp(c, 0x3fd16b, true); });
  return sprite;
}

}  // namespace Quillon::DailyRewardSprites
