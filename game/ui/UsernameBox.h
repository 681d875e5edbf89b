#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace platform {
class InputField;
class Text;
}  // namespace platform

namespace Quillon {

// Asks a new player for a name after the guided match. It offers a random "Player#n"
// and refuses names that are too short or look generated.
class UsernameBox : public platform::Component {
 public:
  static constexpr int kMinimumLength = 6;  // characters
  static constexpr const char* kTooShortAlert = "Minimum 6 characters please!";
  static constexpr const char* kInvalidAlert = "Invalid username!";

  platform::InputField* usernameTxt = nullptr;
  platform::Text* placeholderTxt = nullptr;
  std::string username;
  std::string randomName;

  // The alert a name is refused with, or null for a name that may be kept. Lengths are
  // counted in characters, not bytes.
  static const char* Refusal(const std::string& name);

  void Awake() override;
  // Each showing offers a new random name.
  void OnEnable() override;

  // Keeps the name and closes the box, or raises the refusal's alert and stays open.
  void SaveHandler();
  // Tapping the field clears the offered name so the player types over nothing.
  void DidSelectField();
  // Leaving it empty offers the random name again.
  void DidDeselectField();
};

}  // namespace Quillon
