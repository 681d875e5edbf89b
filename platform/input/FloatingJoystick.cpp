/*
 * Turns a finger, the movement keys or the gamepad's left stick into one direction vector of
 * length at most 1. A finger has priority: from OnPointerDown to Release, Update only follows that
 * pointer; otherwise it polls the keys, then the stick. Each path that can start or end a hold
 * notes isHeld() first and passes it to SetHeld at the end, which fires the event only on a real
 * change.
 */
#include "platform/input/FloatingJoystick.h"

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void FloatingJoystick::Start() {
  if (background_) background_->gameObject().SetActive(false);
}

// A finger still down when the component is disabled must be let go, since OnPointerDown refuses
// new pointers while pointerId_ is set.
void FloatingJoystick::OnDisable() { Release(); }

void FloatingJoystick::SetHeld(bool wasHeld) {
  if (wasHeld != isHeld()) onHoldChanged_.Invoke(isHeld());
}

void FloatingJoystick::OnPointerDown(PointerEventData& data) {
  if (pointerId_ != kNone) return;  // one finger steers at a time
  const bool was = isHeld();
  pointerId_ = data.pointerId;
  keysHeld_ = false;
  if (background_) {
    // The stick appears under the finger, centred where it went down.
    if (RectTransform* area = background_->parentRectTransform()) {
      glm::vec2 local;
      if (area->ScreenPointToLocal(data.position, local)) {
        const Rect r = area->rect();
        // The anchored position counts from the anchor point, not from the area's origin. In an
        // 800x600 area whose minimum is (-400, -300), with both anchors at (0, 0), a touch at
        // local (-100, -50) gives (300, 250).
        const glm::vec2 anchor = r.min() + r.size() * (background_->anchorMin() +
                                                       (background_->anchorMax() - background_->anchorMin()) * background_->pivot());
        background_->setAnchoredPosition(local - anchor);
      }
    }
    background_->gameObject().SetActive(true);
  }
  Track(data.position);
  SetHeld(was);
}

void FloatingJoystick::OnDrag(PointerEventData& data) {
  if (data.pointerId == pointerId_) Track(data.position);
}

void FloatingJoystick::OnPointerUp(PointerEventData& data) {
  if (data.pointerId == pointerId_) Release();
}

void FloatingJoystick::Release() {
  const bool was = isHeld();
  pointerId_ = kNone;
  input_ = glm::vec2(0.0f);
  if (handle_) handle_->setAnchoredPosition({0, 0});
  if (background_) background_->gameObject().SetActive(false);
  SetHeld(was);
}

void FloatingJoystick::Track(glm::vec2 screen) {
  if (!background_) return;
  glm::vec2 local;
  if (!background_->ScreenPointToLocal(screen, local)) return;
  const Rect r = background_->rect();
  // At least 1, so a background without size does not divide by zero.
  const float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
  // The pivot may sit anywhere; measure from the background's centre.
  glm::vec2 v = (local - r.center()) / radius;
  const float len = glm::length(v);
  // With a radius of 100, a finger 150 to the right gives 1.5, cut to 1.
  if (len > 1.0f) v /= len;
  // The dead zone silences only the input; the handle below still follows the finger.
  input_ = glm::length(v) < deadZone_ ? glm::vec2(0.0f) : v;
  if (handle_) handle_->setAnchoredPosition(v * radius * handleRange_);
}

void FloatingJoystick::Update() {
  if (pointerId_ != kNone) {
    // Follow the finger between drag events too (moves under the drag threshold).
    for (const Pointer& p : Input::pointers())
      if (p.pointerId == pointerId_) Track(p.position);
    return;
  }
  const bool was = isHeld();
  glm::vec2 keys(0.0f);
  if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) keys.x -= 1;
  if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) keys.x += 1;
  if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) keys.y -= 1;
  if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) keys.y += 1;
  // Opposite keys cancel to zero, which must not reach normalize, as it divides by the length. A
  // diagonal (1, 1) becomes about (0.71, 0.71), no faster than a straight move.
  if (glm::length(keys) > 0) {
    input_ = glm::normalize(keys);
  } else {
    const glm::vec2 stick = Input::gamepadLeftStick();
    const float len = glm::length(stick);
    // Only lengths above 1 are scaled, so a half-tilted stick keeps its half strength.
    input_ = len > 1.0f ? stick / len : stick;
    if (glm::length(input_) < deadZone_) input_ = glm::vec2(0.0f);
  }
  // Covers the stick as well as the keys.
  keysHeld_ = glm::length(input_) > 0;
  SetHeld(was);
}

}  // namespace platform
