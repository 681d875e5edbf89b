/*
 * Gives pressable UI its tint, press dip, click and toggle behaviour. Pointer events set the
 * pressed state, ApplyTint turns it into a colour, and LateUpdate moves the scale and follows
 * changes in the canvas groups above. Button and Toggle check IsInteractable before acting on a
 * click.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Selectable::Awake() {
  if (!target_) target_ = GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  groupsSeen_ = false;  // the groups may change while it sleeps
  // Puts the object's own scale back at once, so it does not stay dipped while disabled.
  if (scale_ != 1.0f) {
    scale_ = 1.0f;
    transform().setLocalScale({baseScaleX_, baseScaleY_, transform().localScale().z});
  }
}

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  ApplyTint();
}

// Disabled groups have no say. A group that ignores its parents still gives its own answer before
// the walk stops.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    if (g && g->enabled()) {
      if (!g->interactable()) return false;
      if (g->ignoreParentGroups()) break;
    }
  }
  return true;
}

void Selectable::ApplyTint() {
  if (!target_) return;
  const bool on = IsInteractable();
  // LateUpdate compares against this to retint only when the answer changes.
  lastInteractable_ = on;
  target_->setTint(!on ? disabledColor_ : pressed_ ? pressedColor_ : Color::White());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  // The base is read only at rest. Read during the spring back, say at 0.95, it would take the dip
  // as the object's own scale and shrink it with each quick tap.
  if (!pressed_ && scale_ == 1.0f) {
    baseScaleX_ = transform().localScale().x;
    baseScaleY_ = transform().localScale().y;
  }
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::LateUpdate() {
  // Walking up to the root for canvas groups every frame costs more than every other part of
  // a button; the answer can only change with a group or with the tree.
  const std::uint64_t groupChanges = CanvasGroup::inputChanges();
  const std::uint64_t hierarchy = Transform::hierarchyVersion();
  if (!groupsSeen_ || groupChanges != seenGroupChanges_ || hierarchy != seenHierarchy_) {
    groupsSeen_ = true;
    seenGroupChanges_ = groupChanges;
    seenHierarchy_ = hierarchy;
    if (IsInteractable() != lastInteractable_) ApplyTint();
  }
  const float goal = pressed_ ? pressedScale_ : 1.0f;
  if (scale_ == goal) return;
  // Quick dip, springy return.
  const float rate = pressed_ ? 30.0f : 14.0f;
  // At 60 frames a second a press covers half the remaining way per frame: 1, 0.965, 0.9475. The
  // cap stops a long frame from overshooting.
  scale_ += (goal - scale_) * std::min(1.0f, rate * Time::unscaledDeltaTime());
  // Easing alone only nears the goal; the exact value is needed for the early return above and the
  // rest test in OnPointerDown.
  if (std::abs(scale_ - goal) < 0.002f) scale_ = goal;
  transform().setLocalScale({baseScaleX_ * scale_, baseScaleY_ * scale_, transform().localScale().z});
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick_.Invoke(gameObject());
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) setIsOn(!isOn_);
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // State and graphic are updated before listeners run, so they see the new value.
  Refresh();
  onValueChanged_.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  Refresh();
}

void Toggle::Refresh() {
  if (graphic_) graphic_->gameObject().SetActive(isOn_);
}

// Reaches only the buttons that exist now; ones added later need their own listener.
void BindButtons(GameObject& root, const std::function<void(GameObject&)>& handler) {
  std::vector<Button*> buttons;
  root.GetComponentsInChildren(buttons, true);
  for (Button* b : buttons) b->onClick().AddListener(handler);
}

}  // namespace platform
