#pragma once

#include "platform/ui/Sprite.h"

namespace Quillon {

enum class Icon {
  GoldCoin, Gem, Ruby, Ticket, Card, MedalGold, MedalSilver, MedalBronze, Shield, Speed, Settings, Leagues,
  Achievements, Calendar, Shop, Lock, Star, Video, Close, Players, Count
};

const char* IconName(Icon icon);

// The game's icons (currencies, medals, leagues, screens' buttons), drawn once on
// first use into the shared atlas. Unlike the engine's white primitives
// (platform::Sprites), they carry their own colours.
namespace GameSprites {
platform::SpritePtr IconSprite(Icon icon);
}  // namespace GameSprites

}  // namespace Quillon
