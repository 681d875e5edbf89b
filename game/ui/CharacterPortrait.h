#pragma once

#include "platform/ui/Sprite.h"

namespace Quillon {

// The picture of a character level for cards and screens: the level's arena creature
// (its colours, ears, horns, crown) drawn flat, facing the viewer. Drawn once per level
// into the shared atlas.
namespace CharacterPortrait {
platform::SpritePtr Sprite(int level);
}  // namespace CharacterPortrait

}  // namespace Quillon
