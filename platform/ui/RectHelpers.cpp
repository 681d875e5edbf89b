/*
 * Shorthands that change a rectangle through its public setters, or let it convert a screen point,
 * and keep no state of their own.
 */
#include "platform/ui/RectHelpers.h"

#include "platform/ui/RectTransform.h"

namespace platform {

void Reset(RectTransform& rect, std::string_view value) {
  glm::vec2 p = rect.anchoredPosition();
  if (value.empty()) {
    p = {0, 0};
  } else if (value == "x") {
    p.x = 0;
  } else if (value == "y") {
    p.y = 0;
  } else {
    return;
  }
  rect.setAnchoredPosition(p);
}

void SetSize(RectTransform& rect, float width, float height) {
  // Through the anchors, so stretched rectangles get the size asked for too.
  if (width > 0) rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
  if (height > 0) rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

// The 0 given for the other axis makes SetSize skip it, so SetWidth leaves the height alone and
// SetHeight the width.
void SetWidth(RectTransform& rect, float width) { SetSize(rect, width, 0); }
void SetHeight(RectTransform& rect, float height) { SetSize(rect, 0, height); }

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen, glm::vec2& local) {
  return rect.ScreenPointToLocal(screen, local);
}

}  // namespace platform
