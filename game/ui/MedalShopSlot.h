#pragma once

#include <string>
#include <vector>

#include "game/progression/Medal.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

class EarningCollector;

// One medal's place in the medal exchange: how many the player holds and the rubies
// they are worth, paid through the slot's collector when claimed.
class MedalShopSlot : public platform::Component {
 public:
  Medal medal = Medal::Gold;
  EarningCollector* earningCollector = nullptr;
  platform::Image* medalIcon = nullptr;
  std::vector<platform::SpritePtr> medalSprites;  // by the medal's index
  platform::Text* countTxt = nullptr;
  platform::Text* earningTxt = nullptr;
  platform::Button* claimBtn = nullptr;
  platform::Button* multiplierBtn = nullptr;
  platform::RectTransform* collectionStart = nullptr;

  int medalCount() const;
  int earning() const;  // rubies for the medals held

  void Start() override;
  void OnEnable() override { Redraw(); }
  void ButtonHandler(platform::GameObject& sender);
  void Redraw();

  // "3 Golds", "1 Silver", "0 Bronze".
  static std::string CountText(Medal medal, int count);
};

}  // namespace Quillon
