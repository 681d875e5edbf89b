#pragma once

#include "platform/ui/Sprite.h"

namespace Quillon {

// The picture of a character level for cards and screens, one sprite of the shared atlas
// per level. Where the game draws with GL it is the level's 3D creature rendered once
// (PortraitStudio), the first time the level's picture is asked; pictures asked before
// the context exists (a scene is built before its window's context) are drawn from the
// first frame with it, a few a frame, the last asked first. The sprite keeps its
// identity, so images that show it change with it. Until then, and wherever nothing is drawn (headless), it
// is the same creature drawn flat: its colours, ears, horns and crown, facing the viewer.
namespace CharacterPortrait {
platform::SpritePtr Sprite(int level);
// True once the level's picture is its rendered model.
bool IsModelled(int level);
}  // namespace CharacterPortrait

}  // namespace Quillon
