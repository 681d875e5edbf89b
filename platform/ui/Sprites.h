#pragma once

#include "platform/ui/Sprite.h"

namespace platform {

enum class Icon {
  GoldCoin, Gem, Ruby, Ticket, Card, MedalGold, MedalSilver, MedalBronze, Shield, Speed, Settings, Leagues,
  Achievements, Calendar, Shop, Lock, Star, Video, Close, Players, Count
};

const char* IconName(Icon icon);

// The procedural pictures of the UI, drawn once on first use and kept in the
// shared atlas. Panels and buttons are white so an image's colour tints them;
// icons carry their own colours.
namespace Sprites {
SpritePtr White();
// A rounded panel with a soft drop shadow, for 9-slice drawing.
SpritePtr RoundedPanel();
// A rounded button face with a darker lip below and a soft shadow.
SpritePtr Button();
// A rounded outline (frames, selection rings).
SpritePtr RoundedFrame();
SpritePtr Circle();
// A round glow that fades to nothing at its edge.
SpritePtr SoftCircle();
// White at the top to light grey at the bottom, for stretched backdrops.
SpritePtr VerticalGradient();
SpritePtr IconSprite(Icon icon);
}  // namespace Sprites

}  // namespace platform
