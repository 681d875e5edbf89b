#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace Quillon {

// The base of the list screens (leagues, achievements, the card collection): a
// scrolling list of equal rows, closed by its "CloseBtn", which brings the game menu
// back. Screens that derive from it call its Start from theirs.
class ScrolledController : public platform::Component {
 public:
  platform::ScrollRect* scrollRect = nullptr;
  // The list's content rectangle.
  platform::RectTransform* itemContainer = nullptr;
  float itemHeight = 0;
  // Top, bottom.
  std::vector<float> verticalPadding;

  void Start() override;
  void OnDisable() override;

  // Hides the screen.
  virtual void CloseHandler();

  // Room for that many rows and half a row more, so the last one clears the bottom edge.
  void ResizeContent(int itemCount);
  // The content's height; its width stays.
  void SetContentHeight(float height);
  // Scrolls so that `target` (a row of the list) lies at the top of the view, below the
  // top padding.
  void ScrollTo(const platform::RectTransform& target);
};

}  // namespace Quillon
