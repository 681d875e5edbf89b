#pragma once

#include "platform/ui/Sprite.h"

namespace Quillon {

// The picture of a character level for cards and screens, one sprite of the shared atlas
// per level. Where the game draws with GL it is the level's 3D creature rendered once
// (PortraitStudio), the first time the level's picture is asked, or at the first frame
// drawn when that comes before the context; the sprite keeps its identity, so images
// that show it change with it. Until then, and wherever nothing is drawn (headless), it
// is the same creature drawn flat: its colours, ears, horns and crown, facing the viewer.
namespace CharacterPortrait {
platform::SpritePtr Sprite(int level);
// True once the level's picture is its rendered model.
bool IsModelled(int level);
}  // namespace CharacterPortrait

}  // namespace Quillon
