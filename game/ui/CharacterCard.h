#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Quillon {

// One character's card: its picture, name and level. A level the player has not
// reached yet shows only a faint shadow of the creature and a padlock.
class CharacterCard : public platform::Component {
 public:
  static constexpr float kWidth = 270;
  static constexpr float kHeight = 340;

  platform::Text* nameTxt = nullptr;
  platform::Image* cardBackground = nullptr;
  platform::Image* avatarImage = nullptr;
  platform::Image* avatarBackground = nullptr;
  platform::Text* levelTxt = nullptr;
  platform::GameObject* locked = nullptr;  // the padlock
  platform::Color avatarLockedColor{0, 0, 0, 0.28f};

  // Shows the character of `level` with its picture.
  void Build(const platform::SpritePtr& sprite, int level);
  void UpdateState(bool isUnlocked);

  int level() const { return level_; }
  bool isUnlocked() const { return unlocked_; }

  // A card under `parent`, centred at its anchored position, kWidth by kHeight.
  static CharacterCard& Create(platform::Transform& parent);

 private:
  int level_ = 0;
  bool unlocked_ = true;
};

}  // namespace Quillon
