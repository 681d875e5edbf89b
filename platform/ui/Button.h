#pragma once

#include <cstdint>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Graphic;
class GameObject;

// Something the player presses: it tints its target graphic (pressed, disabled)
// and dips in scale while held, springing back on release, as phone buttons do.
// A canvas group that is not interactable disables everything under it.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Also false when a canvas group above says so.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  Graphic* targetGraphic() const { return target_; }
  void setTargetGraphic(Graphic* g) {
    target_ = g;
    groupsSeen_ = false;
  }
  const Color& pressedColor() const { return pressedColor_; }
  void setPressedColor(const Color& c) { pressedColor_ = c; }
  const Color& disabledColor() const { return disabledColor_; }
  void setDisabledColor(const Color& c) { disabledColor_ = c; }
  float pressedScale() const { return pressedScale_; }
  void setPressedScale(float s) { pressedScale_ = s; }

 protected:
  void ApplyTint();

 private:
  Graphic* target_ = nullptr;
  bool interactable_ = true;
  bool pressed_ = false;
  bool lastInteractable_ = true;
  Color pressedColor_ = Color(0.82f, 0.82f, 0.86f, 1.0f);
  Color disabledColor_ = Color(0.62f, 0.62f, 0.66f, 0.75f);
  float pressedScale_ = 0.93f;
  float scale_ = 1.0f;  // the press dip, applied over the object's own scale
  float baseScaleX_ = 1, baseScaleY_ = 1;
  // The canvas groups above and the shape of the tree when the tint last followed them.
  bool groupsSeen_ = false;
  std::uint64_t seenGroupChanges_ = 0;
  std::uint64_t seenHierarchy_ = 0;
};

// A button: a click while interactable raises onClick with the button's object
// as the sender, so one handler can dispatch a whole screen by object name.
class Button : public Selectable, public PointerClickHandler {
 public:
  void OnPointerClick(PointerEventData& data) override;
  UiEvent<GameObject&>& onClick() { return onClick_; }
  // Presses the button as a tap would (when interactable).
  void Press();

 private:
  UiEvent<GameObject&> onClick_;
};

// An on/off switch: a click flips isOn and shows or hides its graphic.
class Toggle : public Selectable, public PointerClickHandler {
 public:
  void Start() override { Refresh(); }
  void OnPointerClick(PointerEventData& data) override;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Shown while on (a checkmark, a knob on the right).
  Graphic* graphic() const { return graphic_; }
  void setGraphic(Graphic* g) { graphic_ = g; }
  UiEvent<bool>& onValueChanged() { return onValueChanged_; }

 private:
  void Refresh();
  bool isOn_ = false;
  Graphic* graphic_ = nullptr;
  UiEvent<bool> onValueChanged_;
};

// Wires every button under root (inactive ones too) to one handler that receives
// the pressed button's object, the way the game's screens dispatch by name.
void BindButtons(GameObject& root, const std::function<void(GameObject&)>& handler);

}  // namespace platform
