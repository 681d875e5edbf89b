#pragma once

#include <cstdint>

#include "platform/ui/Sprite.h"

namespace Quillon {

// The colours a power bar shows a creature's strength in: weaker than the player,
// neutral, stronger, and the player's own.
enum class PowerColor { Weaker = 0, Neutral = 1, Stronger = 2, Player = 3 };

// The HUD's own pictures, drawn once on first use into the shared atlas; unlike the
// engine's white primitives they carry their colours.
namespace HudSprites {
// A round level badge with a rim and a highlight.
platform::SpritePtr Badge(PowerColor color);
// A glossy rounded bar for a power bar's fill, for 9-slice drawing.
platform::SpritePtr Fill(PowerColor color);
}  // namespace HudSprites

}  // namespace Quillon
