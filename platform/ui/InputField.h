#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Text;

// A one-line text entry: tapping it focuses it (typed text and backspace go in,
// Return ends the edit), a caret blinks at the end while focused, and the
// placeholder shows while it is empty.
class InputField : public Component, public SelectHandler {
 public:
  void Update() override;
  void OnSelect() override;
  void OnDeselect() override;

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  Text* textComponent() const { return textComponent_; }
  void setTextComponent(Text* t) { textComponent_ = t; }
  Text* placeholder() const { return placeholder_; }
  void setPlaceholder(Text* t) { placeholder_ = t; }
  int characterLimit() const { return characterLimit_; }  // 0: no limit (in characters)
  void setCharacterLimit(int n) { characterLimit_ = n; }
  bool isFocused() const { return focused_; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  void ActivateInputField();
  void DeactivateInputField();

  UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
  UiEvent<const std::string&>& onSelect() { return onSelect_; }
  UiEvent<const std::string&>& onDeselect() { return onDeselect_; }

 private:
  void Refresh();

  std::string text_;
  Text* textComponent_ = nullptr;
  Text* placeholder_ = nullptr;
  int characterLimit_ = 0;
  bool focused_ = false;
  bool interactable_ = true;
  float caretClock_ = 0;
  bool caretShown_ = false;
  UiEvent<const std::string&> onValueChanged_, onEndEdit_, onSelect_, onDeselect_;
};

}  // namespace platform
