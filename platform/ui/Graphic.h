#pragma once

#include <cstdint>

#include <glm/mat3x3.hpp>

#include "platform/render/Color.h"
#include "platform/render/DrawList2D.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

// What a graphic needs to put itself on screen.
struct UiDrawContext {
  DrawList2D* list;
  glm::mat3 toScreen;  // the graphic's own space to screen pixels
  Rect rect;           // its rectangle in its own space
  float alpha;         // canvas groups' product
  float pixelsPerUnit; // screen pixels per own unit (for crisp text)
};

// Anything drawn by a canvas: images, raw images, text. A raycast target takes
// pointer events over its rectangle.
class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  // A tint set by selectables (pressed, disabled) on top of the colour.
  const Color& tint() const { return tint_; }
  void setTint(const Color& c) { tint_ = c; }

  virtual void Populate(const UiDrawContext& context) = 0;
  // A point in own space that lies in the rectangle: does the graphic take it?
  virtual bool AcceptsHit(glm::vec2 /*local*/, const Rect& /*rect*/) const { return true; }
  // Whether it paints every pixel of its rectangle opaque-edged: a mask of such a graphic
  // clips by the rectangle alone.
  virtual bool FillsRect() const { return false; }

 protected:
  std::uint32_t PackedColor(float alpha) const {
    Color c = color_ * tint_;
    c.a *= alpha;
    return c.ToRgba8();
  }

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

// Fades a subtree and controls whether it takes input.
class CanvasGroup : public Component {
 public:
  CanvasGroup() { NoteChange(); }
  ~CanvasGroup() override { NoteChange(); }
  void OnEnable() override { NoteChange(); }
  void OnDisable() override { NoteChange(); }

  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) {
    if (on != interactable_) NoteChange();
    interactable_ = on;
  }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on) {
    if (on != ignoreParentGroups_) NoteChange();
    ignoreParentGroups_ = on;
  }

  // Rises whenever a group comes, goes, or changes what it says about input below it, so
  // that what follows the groups (a button's tint) looks again only then.
  static std::uint64_t inputChanges() { return inputChanges_; }
  static void ResetInputChanges() { inputChanges_ = 0; }

 private:
  static void NoteChange() { ++inputChanges_; }

  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
  static inline std::uint64_t inputChanges_ = 0;
};

// Clips its children to the shape of its object's graphic on screen: a plain rectangle
// by a scissor, any other shape (a disc, a rounded card) by the graphic's opaque pixels.
// Pointer hits are clipped to the rectangle.
class Mask : public Component {
 public:
  bool showMaskGraphic() const { return showGraphic_; }
  void setShowMaskGraphic(bool on) { showGraphic_ = on; }

 private:
  bool showGraphic_ = true;
};

}  // namespace platform
