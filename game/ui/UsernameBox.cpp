/*
 * Offers a generated name, lets the player replace it and stores the result once Refusal accepts
 * it. Awake connects the field's events, OnEnable renews the offer on each showing, and
 * SaveHandler either keeps the box open with an alert or stores the name and hides it.
 */
#include "game/ui/UsernameBox.h"

#include "game/core/EventManager.h"
#include "game/services/Analytics.h"
#include "game/util/HexText.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
constexpr int kGeneratedNameMaxLength = 9;  // "player" and at most three more characters

int CharacterCount(const std::string& text) {
  int count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é", two bytes long,
  // counts as one.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // lead bytes only
  return count;
}
}  // namespace

const char* UsernameBox::Refusal(const std::string& name) {
  const int length = CharacterCount(name);
  if (length < kMinimumLength) return kTooShortAlert;
  // "Player12" has 8 characters and is refused, while the box's own offer, such as "Player#1234"
  // with 11, is over the limit and passes.
  if (length <= kGeneratedNameMaxLength && detail::LowerAscii(name).find("player") != std::string::npos)
    return kInvalidAlert;
  return nullptr;
}

void UsernameBox::Awake() {
  if (!usernameTxt) return;
  usernameTxt->onSelect().AddListener([this](const std::string&) { DidSelectField(); });
  usernameTxt->onDeselect().AddListener([this](const std::string&) { DidDeselectField(); });
  usernameTxt->onValueChanged().AddListener([this](const std::string& text) { username = text; });
}

void UsernameBox::OnEnable() {
  // 1000 … 9998: the range's upper bound is left out.
  randomName = "Player#" + std::to_string(platform::Random::Range(1000, 9999));
  username = randomName;
  // Set without notifying, so the value listener doesn't run; username is therefore assigned
  // directly above.
  if (usernameTxt) usernameTxt->SetTextWithoutNotify(randomName);
  if (placeholderTxt) placeholderTxt->setText(randomName);
  EventManager::analyticsEvent.Raise(AnalyticsType::UIActions, "ShowScreen", "UsernameBox", 0);
}

void UsernameBox::DidSelectField() {
  // Only the untouched offer is cleared; a name the player has typed survives selecting the field
  // again.
  if (usernameTxt && usernameTxt->text() == randomName) usernameTxt->setText("");
}

void UsernameBox::DidDeselectField() {
  if (usernameTxt && usernameTxt->text().empty()) usernameTxt->setText(randomName);
}

void UsernameBox::SaveHandler() {
  // Read from the field once more, so what is checked and stored is the text on screen.
  if (usernameTxt) username = usernameTxt->text();
  if (const char* refusal = Refusal(username)) {
    EventManager::alertEvent.Raise(refusal);
    return;
  }
  platform::PlayerPrefs::SetString("Username", username);
  EventManager::analyticsEvent.Raise(AnalyticsType::UIActions, "HideScreen", "UsernameBox", 0);
  Analytics::SendNexaGameEvent("UI", "Username", "save", username);
  gameObject().SetActive(false);
}

}  // namespace Quillon
