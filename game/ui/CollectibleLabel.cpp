#include "game/ui/CollectibleLabel.h"

#include <charconv>
#include <string>

#include "platform/ui/Text.h"

namespace Quillon {

void CollectibleLabel::SetPoints(int point) {
  if (!labelTxt) return;
  // Written into a buffer of its own: a catch shows its points without allocating.
  char digits[16] = {'+'};
  const auto written = std::to_chars(digits + 1, digits + sizeof digits, point);
  shown_.assign(digits, written.ptr);
  labelTxt->setText(shown_);
}

}  // namespace Quillon
