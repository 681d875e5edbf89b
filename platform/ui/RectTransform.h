#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;

// The layout rectangle of a UI object, as on the phone engine: anchors (a share of
// the parent's rectangle, 0..1 each way), a pivot (a share of its own), the pivot's
// offset from the anchors (anchoredPosition) and the size beyond the anchors'
// span (sizeDelta). Units are canvas units, y up. The object's Transform gives the
// tree, the scale (x, y) and the turn about z; its position is this rectangle's.
class RectTransform : public Component {
 public:
  const glm::vec2& anchorMin() const { return anchorMin_; }
  void setAnchorMin(glm::vec2 v) { anchorMin_ = v; }
  const glm::vec2& anchorMax() const { return anchorMax_; }
  void setAnchorMax(glm::vec2 v) { anchorMax_ = v; }
  void setAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  const glm::vec2& pivot() const { return pivot_; }
  void setPivot(glm::vec2 v) { pivot_ = v; }
  const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; }
  const glm::vec2& sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
  // The lower-left and upper-right corners' offsets from their anchors.
  glm::vec2 offsetMin() const;
  void setOffsetMin(glm::vec2 v);
  glm::vec2 offsetMax() const;
  void setOffsetMax(glm::vec2 v);
  glm::vec3 localScale() const;
  void setLocalScale(const glm::vec3& s);

  // Stretches to fill the parent (anchors 0..1, no offsets).
  void StretchToParent();
  enum class Axis { Horizontal, Vertical };
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own space: the pivot is the origin.
  Rect rect() const;
  // The parent's rectangle (the canvas's for a root, zero without a canvas).
  Rect parentRect() const;
  // Own space to screen pixels (origin bottom left, y up).
  glm::mat3 localToScreenMatrix() const;
  // Corners in screen pixels, counter-clockwise from the bottom left.
  void GetScreenCorners(glm::vec2 (&corners)[4]) const;
  // The pivot's position in screen pixels; setting it moves anchoredPosition.
  glm::vec2 position() const;
  void setPosition(glm::vec2 screen);
  bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;

  RectTransform* parentRectTransform() const;
  Canvas* canvas() const;

  // The step from the parent's space to this one, given the parent's rectangle.
  glm::mat3 LocalMatrix(const Rect& parent, Rect& ownRect) const;

 private:
  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
};

// Adds (or finds) the RectTransform of an object.
RectTransform& RectOf(GameObject& object);

}  // namespace platform
