#pragma once

#include "game/config/Config.h"
#include "platform/scene/Component.h"

namespace Quillon {

// A one-time hint on a control: shown the first time it is checked unless its kind has
// been marked shown before (the kinds are bits stored in the profile), hidden for good
// once marked.
class TutorialTip : public platform::Component {
 public:
  TutorialTipType type = TutorialTipType::None;
  bool isActive = false;
  bool didCheck = false;

  // Only the first call decides.
  void Check();
  void MarkShown();
};

}  // namespace Quillon
