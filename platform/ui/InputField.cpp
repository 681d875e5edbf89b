/*
 * Edits a line of text at its end while the field has focus. Update gathers a frame's typing and
 * Backspace into a copy and hands it to setText once, so listeners hear one change per frame.
 * Refresh rebuilds the visible text from the stored text, focus and caret clock, so it must follow
 * a change to them.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
std::size_t CodepointCount(const std::string& s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a two-byte letter counts once.
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
  return n;
}
void PopCodepoint(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xc0) != 0x80) break;
  }
}
}  // namespace

void InputField::setText(const std::string& t) {
  // Equal text ends here, so a listener that sets the same value again does not loop.
  if (t == text_) return;
  SetTextWithoutNotify(t);
  onValueChanged_.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text_ = t;
  Refresh();
}

void InputField::OnSelect() {
  if (!interactable_) return;
  focused_ = true;
  // Zero falls in the visible half of the blink, so the caret shows at once.
  caretClock_ = 0;
  Refresh();
  onSelect_.Invoke(text_);
}

void InputField::OnDeselect() {
  // Keeps the end-of-edit events from firing twice, or for a field that never had focus.
  if (!focused_) return;
  focused_ = false;
  Refresh();
  onEndEdit_.Invoke(text_);
  onDeselect_.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (EventSystem* es = EventSystem::current()) {
    es->SetSelectedGameObject(&gameObject());
  } else {
    OnSelect();
  }
}

void InputField::DeactivateInputField() {
  // The selection is cleared only if this field holds it; otherwise another object would lose it.
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject()) {
    es->SetSelectedGameObject(nullptr);
  } else {
    OnDeselect();
  }
}

void InputField::Update() {
  if (!focused_) return;
  std::string edited = text_;
  for (char32_t cp : DecodeUtf8(Input::inputString())) {
    if (cp < 0x20) continue;
    // Counts what this frame has already added: with a limit of 3, "ab" plus typed "xyz" becomes
    // "abx".
    if (characterLimit_ > 0 && CodepointCount(edited) >= static_cast<std::size_t>(characterLimit_)) break;
    // Back to UTF-8.
    if (cp < 0x80) {
      edited += static_cast<char>(cp);
    } else if (cp < 0x800) {
      edited += static_cast<char>(0xc0 | (cp >> 6));
      edited += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      // U+20AC, for example, becomes the bytes e2 82 ac.
      edited += static_cast<char>(0xe0 | (cp >> 12));
      edited += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      edited += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      edited += static_cast<char>(0xf0 | (cp >> 18));
      edited += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
      edited += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      edited += static_cast<char>(0x80 | (cp & 0x3f));
    }
  }
  if (Input::GetKeyDown(KeyCode::Backspace)) PopCodepoint(edited);
  if (edited != text_) {
    caretClock_ = 0;
    setText(edited);
  }
  // Handled after the edit, so characters typed in the same frame reach the end-of-edit listeners.
  if (Input::GetKeyDown(KeyCode::Return)) {
    DeactivateInputField();
    return;
  }
  caretClock_ += Time::unscaledDeltaTime();
  // Shown for the first 0.53 of every 1.06 seconds; the text is rebuilt only when this flips.
  const bool show = std::fmod(caretClock_, 1.06f) < 0.53f;
  if (show != caretShown_) Refresh();
}

void InputField::Refresh() {
  caretShown_ = focused_ && std::fmod(caretClock_, 1.06f) < 0.53f;
  if (placeholder_) placeholder_->gameObject().SetActive(text_.empty() && !focused_);
  if (!textComponent_) return;
  // The caret keeps its room when hidden so the line does not shift as it blinks.
  std::string shown = text_;
  if (focused_) shown += caretShown_ ? "|" : "<color=#00000000>|</color>";
  textComponent_->setText(shown);
}

}  // namespace platform
