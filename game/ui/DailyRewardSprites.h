#pragma once

#include "game/progression/DailyRewardTypes.h"
#include "platform/ui/Sprite.h"

namespace Quillon::DailyRewardSprites {

// The picture of a reward kind: chests for gold and gems, the game's own icons for the rest.
platform::SpritePtr Icon(DailyRewardType type);
// The stamps over a day that is gone: expired, claimed.
platform::SpritePtr ExpiredStamp();
platform::SpritePtr ClaimedStamp();

}  // namespace Quillon::DailyRewardSprites
