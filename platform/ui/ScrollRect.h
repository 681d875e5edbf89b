#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;

enum class MovementType { Elastic, Clamped, Unrestricted };

// A vertical scrolling list. The content rectangle hangs from the top of the
// viewport (anchored and pivoted at its top); dragging moves it, a flick keeps it
// gliding with inertia, and it is held within its range (with an elastic
// overshoot by default). Pair it with a Mask on the viewport to clip the list.
class ScrollRect : public Component,
                   public PointerDownHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  RectTransform* content() const { return content_; }
  void setContent(RectTransform* c) { content_ = c; }
  RectTransform* viewport() const { return viewport_; }
  void setViewport(RectTransform* v) { viewport_ = v; }
  MovementType movementType() const { return movement_; }
  void setMovementType(MovementType m) { movement_ = m; }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  // Share of the velocity kept after one second.
  float decelerationRate() const { return deceleration_; }
  void setDecelerationRate(float r) { deceleration_ = r; }
  float elasticity() const { return elasticity_; }
  void setElasticity(float e) { elasticity_ = e; }

  float velocity() const { return velocity_; }
  void StopMovement() { velocity_ = 0; }
  // 1 at the top of the list, 0 at the bottom.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);
  // How far the content can travel: its height beyond the viewport's.
  float scrollRange() const;
  UiEvent<float>& onValueChanged() { return onValueChanged_; }

 private:
  float Offset() const;
  void SetOffset(float y);
  float ToUnits(float pixels) const;

  RectTransform* content_ = nullptr;
  RectTransform* viewport_ = nullptr;
  MovementType movement_ = MovementType::Elastic;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  float elasticity_ = 0.1f;
  float velocity_ = 0;
  float lastDragTime_ = 0;
  bool dragging_ = false;
  float dragStartOffset_ = 0, dragStartPointer_ = 0;
  float elasticVelocity_ = 0;
  UiEvent<float> onValueChanged_;
};

}  // namespace platform
