/*
 * Scrolls by moving the content's anchored y, which is 0 at the top of the list and scrollRange()
 * at its bottom. A drag sets the offset directly and measures a velocity; after it ends,
 * LateUpdate() uses that velocity to glide, or springs the content back when it lies past an end.
 * Dragging, gliding and springing all move the content through SetOffset(), which tells listeners
 * only when the value really changes.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void ScrollRect::Awake() {
  if (!viewport_) viewport_ = GetComponent<RectTransform>();
}

float ScrollRect::scrollRange() const {
  if (!content_ || !viewport_) return 0;
  return std::max(0.0f, content_->rect().height - viewport_->rect().height);
}

float ScrollRect::Offset() const { return content_ ? content_->anchoredPosition().y : 0; }

void ScrollRect::SetOffset(float y) {
  if (!content_) return;
  const glm::vec2 p = content_->anchoredPosition();
  if (p.y == y) return;
  content_->setAnchoredPosition({p.x, y});
  onValueChanged_.Invoke(verticalNormalizedPosition());
}

float ScrollRect::verticalNormalizedPosition() const {
  const float range = scrollRange();
  // With a range of 600, an offset of 150 gives 0.75. Content that fits the viewport has no range
  // and counts as being at the top, which also avoids dividing by 0.
  return range > 0 ? std::clamp(1.0f - Offset() / range, 0.0f, 1.0f) : 1.0f;
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  SetOffset((1.0f - std::clamp(v, 0.0f, 1.0f)) * scrollRange());
  velocity_ = 0;
}

float ScrollRect::ToUnits(float pixels) const {
  if (!viewport_) return pixels;
  glm::vec2 a, b;
  if (!viewport_->ScreenPointToLocal({0, 0}, a) || !viewport_->ScreenPointToLocal({0, pixels}, b)) return pixels;
  // Taking the difference of two converted points cancels the viewport's place on the screen and
  // leaves only the scale.
  return b.y - a.y;
}

void ScrollRect::OnPointerDown(PointerEventData&) { velocity_ = 0; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  dragging_ = true;
  velocity_ = 0;
  dragStartOffset_ = Offset();
  // From where the finger went down, so the list keeps up with it from the start.
  dragStartPointer_ = data.pressPosition.y;
  lastDragTime_ = Time::time();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_) return;
  float target = dragStartOffset_ + ToUnits(data.position.y - dragStartPointer_);
  const float range = scrollRange();
  if (movement_ == MovementType::Clamped) {
    target = std::clamp(target, 0.0f, range);
  } else if (movement_ == MovementType::Elastic) {
    // Past an end the list follows the finger ever more reluctantly.
    const float view = viewport_ ? viewport_->rect().height : 1000.0f;
    // The result nears the viewport's height but never reaches it: 500 units over in a 1000 unit
    // view move the list about 216.
    auto rubber = [view](float over) { return (1.0f - 1.0f / (over * 0.55f / view + 1.0f)) * view; };
    if (target < 0) target = -rubber(-target);
    if (target > range) target = range + rubber(target - range);
  }
  // The floor keeps the division below finite on a frame with no elapsed time.
  const float dt = std::max(1e-3f, Time::unscaledDeltaTime());
  const float step = target - Offset();
  // Blend so one jittery frame does not set the flick speed.
  velocity_ = velocity_ * 0.5f + (step / dt) * 0.5f;
  SetOffset(target);
  lastDragTime_ = Time::time();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia_) velocity_ = 0;
}

void ScrollRect::LateUpdate() {
  if (dragging_ || !content_) return;
  const float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  const float range = scrollRange();
  float y = Offset();
  const bool outside = y < 0 || y > range;
  if (outside && movement_ == MovementType::Elastic) {
    // Spring back (critically damped) within about the elasticity's time.
    const float target = y < 0 ? 0.0f : range;
    const float omega = 2.0f / std::max(0.01f, elasticity_);
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = y - target;
    const float temp = (elasticVelocity_ + omega * change) * dt;
    elasticVelocity_ = (elasticVelocity_ - omega * temp) * decay;
    y = target + (change + temp) * decay;
    // Drops what is left of the flick, or it would carry on once the list is back in range.
    velocity_ = 0;
    if (std::abs(y - target) < 0.1f) {
      y = target;
      elasticVelocity_ = 0;
    }
    SetOffset(y);
    return;
  }
  elasticVelocity_ = 0;
  if (velocity_ == 0) {
    // Reached out of range only when clamped, for instance after the content has shrunk; elastic
    // lists have already returned above.
    if (movement_ != MovementType::Unrestricted && (y < 0 || y > range)) SetOffset(std::clamp(y, 0.0f, range));
    return;
  }
  // Raising to the power dt makes the slowdown independent of frame rate: at 0.135, a speed of
  // 1000 is 135 after one second. Below 1 it is cut to 0, since decay alone would go on creeping.
  velocity_ *= std::pow(deceleration_, dt);
  if (std::abs(velocity_) < 1.0f) velocity_ = 0;
  y += velocity_ * dt;
  if (movement_ == MovementType::Clamped && (y < 0 || y > range)) {
    y = std::clamp(y, 0.0f, range);
    velocity_ = 0;
  }
  SetOffset(y);
}

}  // namespace platform
