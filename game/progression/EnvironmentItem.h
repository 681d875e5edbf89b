#pragma once

#include <string>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Quillon {

// One tile of the environment shop: the environment's picture and name, its gem price
// and buy button while locked, its select button once owned, framed while selected.
class EnvironmentItem : public platform::Component {
 public:
  static constexpr int kLocked = 0;
  static constexpr int kOwned = 1;
  static constexpr int kSelected = 2;

  platform::Image* background = nullptr;
  platform::Image* visual = nullptr;  // the environment's picture
  platform::GameObject* selectionFrame = nullptr;
  platform::GameObject* glow = nullptr;
  platform::Button* purchaseButton = nullptr;
  platform::Button* selectionBtn = nullptr;
  platform::Text* titleTxt = nullptr;
  platform::Text* priceTxt = nullptr;
  platform::Text* selectionTxt = nullptr;
  int index = 0;
  int price = 0;
  // The selection button's face: "Select" invites a tap, "Selected" says it is done.
  platform::Color selectColor = platform::Color::Hex(0x2f8cff);
  platform::Color selectedColor = platform::Color::Hex(0x3fd16b);

  void Start() override;

  // The picture names the environment: "NN-Name" and a 7-character suffix of the atlas copy.
  void setVisual(const platform::SpritePtr& sprite);
  const std::string& title() const { return title_; }
  static std::string TitleOf(const std::string& pictureName);

  int state() const { return state_; }
  void setState(int value);
  // Whether the gems cover a locked tile's price.
  void Refresh();

 private:
  int state_ = kLocked;
  std::string title_;
};

}  // namespace Quillon
