#pragma once

#include <string>

#include "game/ui/UiTypes.h"
#include "platform/scene/Component.h"

namespace Quillon {

// The banner across the arena for a moment ("DEATH MATCH STARTED", "AWESOME!"): one
// alert at a time, in its colour theme; a new alert replaces the one shown.
class MatchAlert : public platform::Component {
 public:
  float defaultDuration = 2;

  // A duration of exactly 0 stands for defaultDuration.
  void AlertHandler(const std::string& message, MatchAlertColor color, float duration);
};

}  // namespace Quillon
