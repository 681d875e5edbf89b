#pragma once

#include <vector>

#include "app/common/Gallery.h"

namespace stompfest {

// The calendar of a player ten days in (days claimed, days missed, today open) and
// today's claim pop-up; taken from the merge board.
std::vector<GalleryShot> DailyRewardGalleryShots();

}  // namespace stompfest
