#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Quillon {

// One character's card: its picture, name and level, dimmed behind a padlock while
// the player has not reached that level yet.
class CharacterCard : public platform::Component {
 public:
  static constexpr float kWidth = 270;
  static constexpr float kHeight = 340;

  platform::Image* characterImage = nullptr;
  platform::Text* nameTxt = nullptr;
  platform::Text* levelTxt = nullptr;
  platform::GameObject* lockedCover = nullptr;

  // Shows the character of `level` with its picture.
  void Build(const platform::SpritePtr& sprite, int level);
  void SetUnlocked(bool unlocked);

  int level() const { return level_; }
  bool isUnlocked() const { return unlocked_; }

  // A card under `parent`, centred at its anchored position, kWidth by kHeight.
  static CharacterCard& Create(platform::Transform& parent);

 private:
  int level_ = 0;
  bool unlocked_ = true;
};

}  // namespace Quillon
