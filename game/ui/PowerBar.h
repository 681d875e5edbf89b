#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/arena/ArenaTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Quillon {

// The bar drawn over a creature: its nickname, level, collection label and fill, the
// colour of its power against the player, and the bonus it carries with the time left.
class PowerBar : public platform::Component {
 public:
  // The fill's width for a rate: rate × 80 + 29 units, nothing at all for an empty bar.
  static float FillWidth(float rate) { return rate > 0 ? rate * 80 + 29 : 0; }
  // The background's width while a bonus icon sits at its right end.
  static constexpr float kBackgroundWidthWithBonus = 154;

  platform::Text* leveltTxt = nullptr;
  platform::Text* collectionsTxt = nullptr;
  platform::Text* nicknameTxt = nullptr;
  platform::RectTransform* background = nullptr;
  platform::RectTransform* fill = nullptr;
  platform::Image* badgeImage = nullptr;
  platform::Image* fillImage = nullptr;
  // Indexed by power level.
  std::vector<platform::SpritePtr> enemyBadgeSprites;
  std::vector<platform::SpritePtr> enemyFillSprites;
  platform::GameObject* bonusIcon = nullptr;
  // Its height shows the share of the bonus left.
  platform::RectTransform* bonusIconMask = nullptr;
  // The dimmed picture behind the mask and the bright one inside it.
  std::vector<platform::Image*> bonusIconImages;
  // Indexed by BonusType − 1.
  std::vector<platform::SpritePtr> bonusIconSprites;
  glm::vec2 backgroundDefaultSize{0.0f};
  glm::vec2 bonusIconDefaultSize{0.0f};
  platform::RectTransform* rt = nullptr;

  // Remembers the background's and the mask's sizes as built; the bar starts empty.
  void Awake() override;

  void setLevel(int level);
  void setCollectionLabel(const std::string& label);
  // The label "count/target", composed anew only when one of them changed since the last.
  void setCollection(int count, int target);
  void setNicknameLabel(const std::string& nickname);
  // Canvas units, the origin at the screen's centre (what Convert3DPosition gives).
  void setPos(glm::vec2 pos);
  // 0: weaker than the player, 1: neutral, 2: stronger.
  void setPowerLevel(int level);
  void setBonusType(BonusType type);
  void setBonusRate(float rate);
  void setFillRate(float rate);

  int powerLevel() const { return powerLevel_; }
  BonusType bonusType() const { return bonusType_; }

 protected:
  int powerLevel_ = -1;
  BonusType bonusType_ = BonusType::None;

 private:
  void ShowBonusIcon(BonusType type);
  void HideBonusIcon();

  int shownLevel_ = -1;
  int shownCount_ = -1;
  int shownTarget_ = -1;
};

}  // namespace Quillon
