#pragma once

#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Quillon {

// The small round widget of the active daily reward on the main screen: its icon, a
// ring that empties as its uses run out, and the uses left ("x6") while it counts any.
class ActiveDailyReward : public platform::Component {
 public:
  platform::GameObject* content = nullptr;  // everything shown; hidden without an active reward
  platform::Image* fill = nullptr;
  platform::Image* icon = nullptr;
  platform::GameObject* countBadge = nullptr;
  platform::Text* countTxt = nullptr;

  void Start() override { Refresh(); }
  void Refresh();
};

}  // namespace Quillon
