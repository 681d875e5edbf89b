#pragma once

#include <vector>

#include "app/common/Gallery.h"

namespace stompfest {

// The guided first match of a new player: the scene loaded again on a profile made new,
// its level start, each step's message over the arena with the step bar, and the cheer
// that completes it; the bot plays the steps in between.
std::vector<GalleryShot> TutorialGalleryShots();

}  // namespace stompfest
