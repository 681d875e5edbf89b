#include "game/ui/CollectibleLabel.h"

#include <string>

#include "platform/ui/Text.h"

namespace Quillon {

void CollectibleLabel::SetPoints(int point) {
  if (labelTxt) labelTxt->setText("+" + std::to_string(point));
}

}  // namespace Quillon
