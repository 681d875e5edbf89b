#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/render/DrawList2D.h"
#include "platform/render/Registry.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

class Transform;

// The root of a screen-space UI. Its units scale from a reference resolution
// (1080 × 1920, a portrait phone) to the screen: by width on screens narrower than
// the reference's 9:16, by height on wider ones, so the layout never overflows.
// matchWidthOrHeight set to 0 (width) … 1 (height) fixes the blend instead.
class Canvas : public Component, public Overlay, public Registered<Canvas> {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  glm::vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(glm::vec2 r) { reference_ = r; }
  // −1 (the default) chooses by the screen's shape.
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m) { match_ = m; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit, and the canvas's size in its units.
  float scaleFactor() const;
  glm::vec2 size() const;
  glm::mat3 canvasToScreenMatrix() const;

  int overlayOrder() const override { return sortingOrder_; }
  void BuildOverlay(DrawList2D& list, int pixelWidth, int pixelHeight) override;

 private:
  void Visit(Transform& node, const glm::mat3& parentToScreen, const Rect& parentRect, float alpha,
             const ScissorRect& scissor, DrawList2D& list);

  glm::vec2 reference_{1080.0f, 1920.0f};
  float match_ = -1.0f;
  int sortingOrder_ = 0;
};

}  // namespace platform
