#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace platform {
class Text;
}  // namespace platform

namespace Quillon {

// The "+n" that pops up where points were caught.
class CollectibleLabel : public platform::Component {
 public:
  platform::Text* labelTxt = nullptr;

  void SetPoints(int point);

 private:
  std::string shown_;  // "+n" fits a string's own small buffer
};

}  // namespace Quillon
