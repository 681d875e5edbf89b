#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;

// The on-screen stick of phone arena games. Its object is the touch area (a
// raycast target); where a pointer goes down inside it the background appears,
// the handle follows the pointer within the background's radius, and releasing
// hides it again. Horizontal and Vertical are −1 … 1. While no pointer holds it,
// WASD or the arrow keys, or a gamepad's left stick, drive the same values.
class FloatingJoystick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  glm::vec2 Direction() const { return input_; }
  // A pointer, a key or the stick is steering.
  bool isHeld() const { return pointerId_ != kNone || keysHeld_; }
  bool isPointerHeld() const { return pointerId_ != kNone; }

  RectTransform* background() const { return background_; }
  void setBackground(RectTransform* r) { background_ = r; }
  RectTransform* handle() const { return handle_; }
  void setHandle(RectTransform* r) { handle_ = r; }
  // How far the handle travels, as a share of the background's radius.
  float handleRange() const { return handleRange_; }
  void setHandleRange(float r) { handleRange_ = r; }
  // Inputs shorter than this read as zero.
  float deadZone() const { return deadZone_; }
  void setDeadZone(float d) { deadZone_ = d; }

  // Raised when steering starts (true) and stops (false).
  UiEvent<bool>& onHoldChanged() { return onHoldChanged_; }

 private:
  static constexpr int kNone = -9999;
  void Track(glm::vec2 screen);
  void Release();
  void SetHeld(bool wasHeld);

  RectTransform* background_ = nullptr;
  RectTransform* handle_ = nullptr;
  float handleRange_ = 1.0f;
  float deadZone_ = 0.0f;
  glm::vec2 input_{0.0f};
  int pointerId_ = kNone;
  bool keysHeld_ = false;
  UiEvent<bool> onHoldChanged_;
};

}  // namespace platform
