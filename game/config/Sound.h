#pragma once

#include <string>
#include <vector>

#include "game/core/EventTypes.h"

namespace Quillon {

// The clips one sound event may play, one picked at random each time. A clip is named
// "<kind>" or "<kind>-<variant>": the kind chooses how the clip is synthesised, the
// variant a variation of it.
struct Sound {
  SoundEventType soundType = SoundEventType::None;
  std::vector<std::string> clips;
};

}  // namespace Quillon
